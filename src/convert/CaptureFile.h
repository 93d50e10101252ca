#pragma once

#include <QString>
#include <QStringList>

struct Services;

// The print-capture file "PRINT.WTR" of the output folder. A process that
// hands a document to the output printer writes it; the process the print
// job comes back to reads it to learn what to write, and removes it once the
// job is done. One field a line (a target may hold "/"): the target, then
// option words.

// The file's path in the output folder.
QString Capture_File_Path(const QString& outputFolder);

// Writes the target and the option words, one a line (CR LF between them),
// replacing an older file. Answers 0 or the write's error number.
int captureFileWrite(
    const Services& services, const QString& path, const QString& target, const QStringList& words = {});

// What the file asks for: the target, blanks around it removed, and the
// option words as written; lines may end in CR LF or LF. A missing file, or
// one whose first line is blank, names no target.
struct CaptureRequest {
    QString target;
    QStringList words;
};
CaptureRequest captureFileRead(const Services& services, const QString& path);

void captureFileRemove(const Services& services, const QString& path);
