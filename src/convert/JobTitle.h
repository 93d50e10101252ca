#pragma once

#include <QByteArray>
#include <QString>

struct Services;

// The title a print job carries, read and made into a file name.

// The bytes of the "%%Title:" comment (found in any letter case) up to the
// line end, without the line end and surrounding blanks; "" when there is none.
QByteArray psTitleBytes(const QByteArray& header);

// A file name from a title's bytes: a hexadecimal string <...> or a literal
// string (...) is decoded, the bytes are read as text (titleDecode) and
// cleaned by Title_File_Name with the case mode -1.
QString Title_To_Name(const Services& services, const QByteArray& title);
// The octal escapes of a literal string's bytes: \ddd with a value of 16 or
// more becomes that byte, smaller values keep their three digits, \\ \( \)
// their second character; other escapes lose the backslash. Blanks at both
// ends and NULs are removed. A bad group (an 8 or 9 after the value reached
// 16, or above 255) or a backslash at the end is reported, and the bytes
// decoded until then are answered.
QByteArray StrConv_FromOct(const Services& services, const QByteArray& text);
// The bytes of upper-case hexadecimal digits; the text unchanged when it
// holds other characters, a byte would be below 0x20, or a digit is missing.
QByteArray StrConv_FromHex(const QByteArray& text);
// Title bytes as text: UTF-8 when they are valid UTF-8 holding at least one
// multi-byte sequence (as CUPS writes titles), else code page 932.
QString titleDecode(const QByteArray& bytes);
// A file name from a title: the last "\" component, characters a file name
// cannot hold replaced by their full-width forms, blanks by "_", control
// characters removed and leading dots replaced (cleanNameChars), cut to 210
// characters when longer than 128 bytes. Case mode 1 upper-cases the
// extension, 0 lower-cases it, any other value keeps it.
QString Title_File_Name(const QString& text, int caseMode);
