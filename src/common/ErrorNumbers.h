#pragma once

#include <QString>

// The well-known error numbers every routine reports with, and the mapping
// of system errors onto them.
namespace Err {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6; // a value too large for its field
inline constexpr int OutOfMemory = 7;
inline constexpr int IndexOutOfRange = 9;
inline constexpr int TypeMismatch = 13; // a text that is not the number it should be
inline constexpr int UserInterrupt = 18; // the user stopped the run
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIo = 57;
inline constexpr int FileExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70; // locked or write-protected
inline constexpr int PathFileAccess = 75; // read-only file, access refused
inline constexpr int PathNotFound = 76;
inline constexpr int ToolFailed = 88; // an outside tool ended in failure
} // namespace Err

// The Japanese description of an error number.
QString errDescription(int number);
// The error number for a system errno value (0 for 0).
int errFromErrno(int errnoValue);
