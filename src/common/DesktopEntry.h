#pragma once

#include <QStringList>

// Reading and writing freedesktop desktop entries (.desktop files): the
// escapes of their values and the quoting of the Exec key.

// A value with the escapes of the key file: "\\" for a backslash, "\n",
// "\t", "\r", and "\s" for a leading blank.
QString desktopValueEscape(const QString& value);
// The value of `key` in the [Desktop Entry] group of the file, its escapes
// undone; "" when the file or the key is missing.
QString desktopEntryValue(const QString& path, const QString& key);

// The Exec value that starts the program with the arguments, each reaching
// it as one word unchanged (before desktopValueEscape).
QString desktopExecLine(const QString& program, const QStringList& arguments);
// The words of an Exec value: quotes removed, "%%" read as "%", field codes
// (%f, %U, ...) dropped.
QStringList desktopExecWords(const QString& exec);
