#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Conversion between text and code page 932 (Shift_JIS as Windows writes it),
// the encoding of every small file the system keeps.
namespace Cp932 {

// Characters that code page 932 cannot hold are written as "?".
QByteArray encode(const QString& text);
// The characters of the text that code page 932 cannot hold, each once, in
// the order they first appear (a character beyond the BMP as one text).
QStringList unencodable(const QString& text);
// Bytes that are not code page 932 become U+FFFD.
QString decode(const QByteArray& bytes);
// Whether the bytes hold characters beyond ASCII and are valid UTF-8: text
// of the system itself rather than one of our code page 932 files.
bool isUtf8Text(const QByteArray& bytes);
// UTF-8 text as UTF-8, anything else as code page 932.
QString decodeUnlessUtf8(const QByteArray& bytes);

} // namespace Cp932
