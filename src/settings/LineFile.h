#pragma once

#include <QStringList>

#include <optional>

struct Services;

// The line files of the user folder (settings and identity). Their readers
// keep a field's value for every line they cannot read, so reading reports
// nothing.

// The file's lines; none when the file does not exist. A file that cannot be
// read gives no lines.
std::optional<QStringList> lineFileRead(const Services& services, const QString& path);

// The leading numeric value of a line: blanks, a sign, digits and a fraction,
// rounded half to even; a line without one reads 0. Nothing when the value
// does not fit, so that the field keeps what it had.
std::optional<int> lineFileNumber(const QString& line);
