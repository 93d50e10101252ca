#pragma once

#include <QString>

struct Services;

// Renaming the result file from the main window.

// Turns a text into a name the file system accepts: line breaks and double
// quotes removed, blanks at both ends trimmed, the characters names may not
// hold replaced by their full-width forms, blanks by "_"; a text longer than
// 128 bytes in code page 932 loses its full-width percent signs and is cut
// to 210 characters. `text` receives the cleaned text. Case mode 1 answers
// it rebuilt with an upper-case extension, 0 with a lower-case one (the "."
// present even without an extension); any other mode answers it as it is.
QString File_Name_Clean(QString& text, int caseMode);

// Asks for a new name for the file `currentName` in `outputFolder` and
// renames the file. The name keeps the current extension unless the answer
// gives the same one in other letter case; it is cleaned (no control
// characters, no leading dots) and a long one is cut before its extension as
// titles are (210 characters, then 255 bytes), with a notice. A name taken by
// another file asks whether to replace it: yes moves that file to the trash
// first, no brings the prompt back. A cancelled or blank prompt changes
// nothing; a refused rename is shown and logged. Answers the name the file
// has afterwards. `nameFep` "日本語" opens the prompt with the Japanese input
// method on.
QString File_Name_Change(
    const Services& services, const QString& currentName, const QString& outputFolder, const QString& nameFep);
