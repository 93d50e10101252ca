#pragma once

#include <QStringList>

struct Services;

// The system's small files, read and written whole in code page 932. Loading
// a missing or empty file is not an error: the text stays empty. Saving an
// empty text removes the file. Saves replace the old file only once the new
// content is completely written, so a failed save keeps the old content.
// Every member answers 0 or the number of the failure it left with.

int FileLoad_Buf(const Services& services, const QString& path, QString& text);
// Lines split at CR LF (a final line break makes no line); `lines` and
// `count` stay untouched for a missing or empty file.
int FileLoad_Line(const Services& services, const QString& path, QStringList& lines, int& count);
// Fills a text control's text; it is emptied first.
int FileLoad_TBox(const Services& services, QString& controlText, const QString& path);
int FileLoad_Buf_Ango(const Services& services, const QString& path, QString& text, const QString& key);

// A locked file (70) is given up after a short wait without a report.
int FileSave_BUF(const Services& services, const QString& text, const QString& path);
// FileSave_BUF for files that hold scrambled secrets: readable by their owner only.
int fileSaveBUFOwnerOnly(const Services& services, const QString& text, const QString& path);
// As FileSave_BUF, but a write-protected file is reported, not replaced.
int FileSave_TBox(const Services& services, const QString& controlText, const QString& path);
// Scrambled with the key; the file is readable by its owner only.
int FileSave_Buf_Ango(const Services& services, const QString& text, const QString& path, const QString& key);

// Files of the system itself (shell scripts, the distribution's texts) are
// UTF-8. fileLoadText reads a file that holds UTF-8 text as UTF-8, any other
// as code page 932; fileSaveUtf8 saves as FileSave_BUF does, in UTF-8.
int fileLoadText(const Services& services, const QString& path, QString& text);
int fileSaveUtf8(const Services& services, const QString& text, const QString& path);
