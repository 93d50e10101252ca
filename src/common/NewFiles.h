#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/types.h>

// How R3817 creates files and folders. Whatever it creates inside the
// user's own part of the folder tree (krvUserFolder of the login name, and
// everything below it) is readable by its owner only, files 0600 and folders
// 0700, whatever the umask; elsewhere the umask decides as usual. Files and
// folders that exist keep their mode. Nothing is created in a folder reached
// through a symbolic link that belongs to another user (neither this
// process's user nor root), and no file is opened through a final symbolic
// link. The login name is the process's own.

// True when the path (resolved as far as it exists) lies in the user's part.
bool ownerOnlyPlace(const QString& path);
// `wanted` as the place of `path` allows: only the owner's bits inside the
// user's part.
QFileDevice::Permissions placePermissions(const QString& path, QFileDevice::Permissions wanted);
// True when the folder, or its nearest existing parent, is reached through a
// symbolic link and belongs to another user.
bool foreignLinkFolder(const QString& folder);

// Opens the file for writing (O_WRONLY plus `flags`: O_EXCL, O_TRUNC,
// O_APPEND), creating it with the mode of its place (`secret`: owner-only
// wherever it lies). Answers the descriptor, or -1 with errno set (ELOOP for
// a final symbolic link or a folder of another user reached through a link).
int openForWriting(const QString& path, int flags, bool secret = false);
// `file` opened unbuffered on openForWriting's descriptor (appending with
// O_APPEND), which it closes; false when it cannot be, errno set by the open
// (0 when Qt refused the descriptor).
bool openFileForWriting(QFile& file, const QString& path, int flags);
// Creates the folder and its missing parents with the mode of their place;
// false (errno set) when one could not be made.
bool makeFolders(const QString& path);
