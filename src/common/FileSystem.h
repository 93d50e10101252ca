#pragma once

#include <QStringList>

struct Services;

// Existence tests and small file operations. Patterns may hold "*" and "?" in
// their last component (any other character stands for itself, and "*.*"
// matches every file); names are compared as the file system does
// (case-sensitive here). Hidden files count as files. Paths use the platform
// separator.

// 1 when a file (not a folder) matches the name or pattern, 0 when none or
// the name ends with the separator, -1 when the test itself failed (the
// folder is not there or cannot be read). Double quotes in the name are ignored.
int Existfile(const QString& name);
// 1 when a folder or file of that name exists, 0 when not or the name is
// empty, -1 when the test failed. Surrounding blanks are ignored.
int Existdir(const QString& path);
// Creates the folder and its missing parents (makeFolders); failures are
// ignored.
void Dir_Make(const QString& path);
// Size of an existing file, else 0.
qint64 File_Len(const QString& path);
// Deletes the file when it exists; failures are ignored.
void File_Kill(const QString& path);
// Deletes one file or every file matching a pattern, write-protected ones
// included; never a folder; nothing for a path ending with the separator;
// failures are ignored.
void File_del(const Services& services, const QString& pathOrPattern);
// Fills `list` with the names (without folder) of the files matching the
// pattern, in name order; answers their number, 0 when none or on failure
// (the list is then untouched).
int File_List(const Services& services, QStringList& list, const QString& pattern);
// Number of files matching the pattern (0 in a missing folder); a folder that
// cannot be read is reported ("File_max : " + pattern), -1 when abandoned.
int File_max(const Services& services, const QString& pattern);
// Moves one file, replacing the destination, also between file systems:
// -1 same name, 0 no source, else Existfile of the destination.
int File_Rename(const QString& source, const QString& destination);
// Gives the destination the source's time stamp: -1 already equal, else the
// result of File_DateTime_Set.
int File_Time_Copy(const QString& source, const QString& destination);
// True when both names lead to one file: the same device and inode when both
// exist, else the same place once links in their folders are resolved.
bool sameFile(const QString& first, const QString& second);
