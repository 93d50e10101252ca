#pragma once

#include <QStringList>

// The line files of the user folder (settings and identity). Their readers
// keep a field's value for every line they cannot read, so reading reports
// nothing.

// False when the file does not exist. A file that cannot be read gives no lines.
bool LineFile_Read(const QString& path, QStringList& lines);
