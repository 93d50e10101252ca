#pragma once

#include <QStringList>

#include <optional>

// The line files of the user folder (settings and identity). Their readers
// keep a field's value for every line they cannot read, so reading reports
// nothing.

// The file's lines; none when the file does not exist. A file that cannot be
// read gives no lines.
std::optional<QStringList> LineFile_Read(const QString& path);
