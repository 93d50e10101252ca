#pragma once

#include <QString>

#include <functional>

struct Services;

// Receives a line "source ---> destination" plus CR LF after each copy
// (a window's progress text). An empty function logs nothing.
using ProgressLog = std::function<void(const QString& line)>;

// Copies every file matching the source pattern. The destination is a folder
// (ending with the separator), a file, or a name with "*" that replaces the
// source's prefix before its "*". Mode "" always copies; "D" or "d" copies
// only over an older destination. Answers 0 or the first failure's number.
int File_cpy(const Services& services, const QString& sourcePattern, const QString& destination, const QString& mode,
    const ProgressLog& log = {});
int File_cpy_Always(
    const Services& services, const QString& sourcePattern, const QString& destination, const ProgressLog& log = {});
int File_cpy_Newer(
    const Services& services, const QString& sourcePattern, const QString& destination, const ProgressLog& log = {});
// Copies one file over the destination, time stamp included. A missing
// source leaves the destination deleted and answers 0.
int File_cpy2(const Services& services, const QString& source, const QString& destination, const ProgressLog& log = {});
// Copies, checks, retries up to six times a second apart, then deletes the
// source: 1 moved, 0 not (the source is kept).
int File_Move_Retry(const Services& services, const QString& source, const QString& destination);
