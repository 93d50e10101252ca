#pragma once

#include <QStringList>

// Writes a launcher at `shortcutPath`: a freedesktop desktop entry, named
// after the shortcut's base name, that starts `targetProgram` in its own
// folder with `arguments`, each reaching it as one word. Missing folders are
// created; an old file is replaced only once the new one is complete. The
// show flag (1 normal window) has no counterpart in a desktop entry.
// Answers 0 or an error number.
int CreateShortCut(
    const QString& shortcutPath, const QString& targetProgram, const QStringList& arguments, int showFlag);

// Writes the lines of a desktop entry as the file `path`, executable, as
// CreateShortCut does. Answers 0 or an error number.
int desktopEntryWrite(const QString& path, const QStringList& lines);
