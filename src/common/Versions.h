#pragma once

#include <QString>

// "major.minor.revision" of this build.
QString App_Version();
// Whether a text is a release version: numbers of up to nine digits joined
// by dots, at most eight of them ("1.10.2").
bool versionValid(const QString& version);
// Orders two valid release versions by their numbers, part by part (1.10
// after 1.9; 1.2 and 1.2.0 are the same): below 0, 0 or above 0 as `a` comes
// before, is, or comes after `b`.
int versionCompare(const QString& a, const QString& b);
// The platform number, ".", and the kernel's major.minor.patch: "2.6.1.0".
QString Os_Version();
// The platform number alone: always 2, the family whose version form the
// callers read.
int Os_Platform();
