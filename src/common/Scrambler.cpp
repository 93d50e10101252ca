/*
 * Scrambles stored passwords. Str_Ango pads the text with blanks to the key's length, encodes it
 * as code page 932, XORs it with a 128-byte key and writes each byte as two letters. Str_UnAngo
 * reads the letters back, applies the same XOR and strips nulls and end blanks. The 128-byte key
 * is the fixed key with the caller's key XORed over it cyclically. Since XOR with the same bytes
 * undoes itself, one Ango_Bytes serves both directions.
 */
#include "common/Scrambler.h"

#include "common/Strings.h"
#include "platform/CodePage932.h"

#include <QtGlobal>

namespace {

// Defaults of the two keys; files written with other keys read back as noise.
constexpr char kBuiltInFixedKey[]
    = "uiiuqwddkjisi1cerh5armc13o1893iu1arfiziw4mxq8xaoendq9i64h2zxzybcy979iozadp4owbysu4o"
      "bnvoz3gzqiaqyxmzq1xiif11y0z8pp8g145psrv6ocjbw";
constexpr char kBuiltInSettingsKey[] = "Z3lmwAL";
constexpr int kFixedKeyLength = 128;

} // namespace

QByteArray angoFixedKey()
{
    const QByteArray configured = qgetenv("KRV_FIXED_KEY");
    // An environment value of any length but 128 bytes is ignored, because Ango_Bytes indexes the
    // fixed key up to position 127.
    return configured.size() == kFixedKeyLength ? configured : QByteArray(kBuiltInFixedKey, kFixedKeyLength);
}

QString angoSettingsKey()
{
    const QString configured = qEnvironmentVariable("KRV_SETTINGS_KEY");
    return configured.isEmpty() ? QString::fromLatin1(kBuiltInSettingsKey) : configured;
}

void Ango_Bytes(QByteArray& data, const QString& key)
{
    if (data.isEmpty())
        return;
    QByteArray mixed = angoFixedKey();
    const QByteArray callers = Cp932::encode(key);
    if (!callers.isEmpty()) {
        for (int k = 0; k < kFixedKeyLength; ++k)
            mixed[k] = static_cast<char>(mixed[k] ^ callers[k % callers.size()]);
    }
    // Byte i is mixed with key byte i modulo 128, so data longer than the key reuses it from the
    // start.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(data[i] ^ mixed[i % kFixedKeyLength]);
}

QString ByteToAscii36x2(const QByteArray& bytes)
{
    QString letters;
    letters.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // High nibble first, then low nibble: byte 0x3C gives "d" (3) then "m" (12).
        letters += QChar(u'a' + (b >> 4));
        letters += QChar(u'a' + (b & 15));
    }
    return letters;
}

QByteArray ByteToAscii36y2(const QString& letters)
{
    const qsizetype count = letters.size() / 2;
    QByteArray bytes(count, '\0');
    for (qsizetype i = 0; i < count; ++i) {
        // Letters outside "a".."p" can still land inside 0..255 and are taken as they fall.
        const int value = (letters.at(2 * i).unicode() - 97) * 16 + (letters.at(2 * i + 1).unicode() - 97);
        if (value >= 0 && value <= 255)
            bytes[i] = static_cast<char>(value);
    }
    return bytes;
}

QString Str_Ango(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return {};
    QByteArray bytes = Cp932::encode(text.leftJustified(key.size(), u' '));
    Ango_Bytes(bytes, key);
    return ByteToAscii36x2(bytes);
}

QString Str_UnAngo(const QString& letters, const QString& key)
{
    if (letters.isEmpty())
        return {};
    QByteArray bytes = ByteToAscii36y2(letters);
    Ango_Bytes(bytes, key);
    return Str_CutNull(Cp932::decode(bytes));
}
