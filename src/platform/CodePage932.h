#pragma once

#include <QByteArray>
#include <QString>

// Conversion between text and code page 932 (Shift_JIS as Windows writes it),
// the encoding of every small file the system keeps.
namespace Cp932 {

// Characters that code page 932 cannot hold are written as "?".
QByteArray encode(const QString& text);
// Bytes that are not code page 932 become U+FFFD.
QString decode(const QByteArray& bytes);

} // namespace Cp932
