#pragma once

#include <QByteArray>
#include <QString>

// The scrambled form of stored passwords: the code page 932 bytes mixed with
// a fixed key and the caller's key, written as letters "a" to "p", two per
// byte. Scrambling is its own inverse.

// The fixed key: KRV_FIXED_KEY (128 characters) when set, else the built-in one.
QByteArray angoFixedKey();
// The key every caller passes: KRV_SETTINGS_KEY (7 characters) when set,
// else the built-in one.
QString angoSettingsKey();

void Ango_Bytes(QByteArray& data, const QString& key);
QString ByteToAscii36x2(const QByteArray& bytes);
// A pair outside 0..255 gives the byte 0; a final odd letter is dropped.
QByteArray ByteToAscii36y2(const QString& letters);

// Texts shorter than the key are padded with blanks first.
QString Str_Ango(const QString& text, const QString& key);
// Back to the text, without surrounding blanks.
QString Str_UnAngo(const QString& letters, const QString& key);
