#pragma once

#include <QString>

// Path-part routines. They take the platform's separator by default; given
// "\\" they read Windows-form paths, where a leading "X:" is the drive.
inline constexpr QChar kPathSep = u'/';

struct PathParts {
    QString drive; // "C:" in the Windows form, always empty with "/"
    QString folder; // without the final separator; a lone separator for the root
    QString baseName; // file name without its last extension
    QString ext; // after the last dot, trailing blanks removed
};

// Case option: 1 upper-cases the extension, 0 lower-cases it, anything else keeps it.
PathParts Path_Split(const QString& path, int caseOption = -1, QChar sep = kPathSep);
QString Path_Ext(const QString& path, int caseOption = -1, QChar sep = kPathSep);
QString Path_AddSep(const QString& text, QChar sep = kPathSep);
QString Path_FileName(const QString& path, QChar sep = kPathSep);
QString Path_BaseName(const QString& path, QChar sep = kPathSep);
// The folder of a file path, or the path itself when it is an existing
// folder whose name has no dot.
QString Path_Folder(const QString& path, QChar sep = kPathSep);
// Joins a drive, a folder of Path_Split and a name: a lone separator folder
// gives drive, separator, name; an empty folder gives drive and name.
QString pathJoin(const QString& drive, const QString& folder, const QString& name, QChar sep = kPathSep);
