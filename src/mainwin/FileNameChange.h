#pragma once

#include <QString>

// Renaming the result file from the main window.

// Turns a text into a name the file system accepts: line breaks and double
// quotes removed, blanks at both ends trimmed, the characters names may not
// hold replaced by their full-width forms, blanks by "_"; a text longer than
// 128 bytes in code page 932 loses its full-width percent signs and is cut
// to 210 characters. `text` receives the cleaned text. Case mode 1 answers
// it rebuilt with an upper-case extension, 0 with a lower-case one (the "."
// present even without an extension); any other mode answers it as it is.
QString File_Name_Clean(QString& text, int caseMode);

// Asks for a new name for the file `currentName` in `outputFolder`, keeps
// its extension unless the answer gives the same one in other letter case,
// cleans the name (no control characters, no leading dots), cuts it before
// its extension to fit the file system, and renames the file. Answers the
// name the path field is to show: the current one when nothing changes, else
// the new one (also when the rename itself failed). `nameFep` "日本語" opens
// the prompt with the Japanese input method on.
QString File_Name_Change(const QString& currentName, const QString& outputFolder, const QString& nameFep);
