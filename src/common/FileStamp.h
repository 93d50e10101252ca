#pragma once

#include <QString>

// File time stamps and digests.

// A file's modification time as two texts, date "yyyy-MM-dd" and time
// "HH:mm:ss.zzz".
struct FileDateTime {
    int error = 0; // 0 or an error number; the texts are empty then
    QString date;
    QString time;
};
FileDateTime File_DateTime_Get(const QString& path);
// Sets the modification time from two texts as File_DateTime_Get gives them.
int File_DateTime_Set(const QString& path, const QString& dateField, const QString& timeField);
// The MD5 digest of the file's bytes as 32 lower-case hexadecimal digits;
// answers 0 or an error number.
int md5File(const QString& path, QString& digest);
// The file's SHA-256 digest in lower-case hexadecimal, "" when it cannot be read.
QString fileSha256(const QString& path);
