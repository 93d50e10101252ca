/*
 * Converts between QString and code page 932 through iconv, using one thread-local Converter per
 * direction that replaces each input unit iconv rejects and then resets the conversion state.
 * encode feeds UTF-32LE code points in 4-byte units with "?" as replacement, and decode feeds raw
 * bytes one at a time with U+FFFD as replacement. unencodable builds on encode, and
 * decodeUnlessUtf8 chooses between UTF-8 and decode by way of isUtf8Text.
 */
#include "platform/CodePage932.h"

#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// One iconv conversion with a replacement for every input unit it cannot take.
class Converter {
public:
    Converter(const char* to, const char* from)
        : cd_(iconv_open(to, from))
    {
        // iconv_open reports failure as (iconv_t)-1, not as a null handle.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; an input unit of `step` bytes that fails is replaced by
    // `replacement` in the output.
    QByteArray run(const QByteArray& in, size_t step, const QByteArray& replacement)
    {
        QByteArray out;
        out.reserve(in.size() * 2 + 16);
        char* inPtr = const_cast<char*>(in.constData());
        size_t inLeft = static_cast<size_t>(in.size());
        char buffer[4096];
        // Output is appended before the error check, so whatever converted ahead of a bad unit is
        // kept; E2BIG only means the 4096-byte buffer filled, and the loop drains it and calls
        // again with the rest.
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
            if (rc != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip one unit and mark it.
            size_t skip = std::min(step, inLeft);
            inPtr += skip;
            inLeft -= skip;
            out.append(replacement);
            // Null input resets the converter's shift state, so the unit after a skipped one
            // starts from the initial state.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

} // namespace

namespace Cp932 {

QByteArray encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char*>(ucs4.constData()), ucs4.size() * 4);
    // One converter per thread, opened on the first call, because an iconv handle carries state
    // between calls.
    thread_local Converter converter("CP932", "UTF-32LE");
    return converter.run(in, 4, QByteArrayLiteral("?"));
}

QStringList unencodable(const QString& text)
{
    // Most texts convert whole: only a text that gained a "?" is looked at
    // character by character.
    if (Cp932::encode(text).count('?') == text.count(u'?'))
        return {};
    QStringList lost;
    QSet<char32_t> seen;
    for (const char32_t character : text.toUcs4()) {
        // A literal "?" encodes as "?" and would be taken for a lost character.
        if (character == U'?' || seen.contains(character))
            continue;
        seen.insert(character);
        const QString one = QString::fromUcs4(&character, 1);
        // A character is lost only when its encoding on its own is exactly the replacement.
        if (Cp932::encode(one) == "?")
            lost << one;
    }
    return lost;
}

QString decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    thread_local Converter converter("UTF-16LE", "CP932");
    static const char16_t replacementChar = u'\uFFFD';
    const QByteArray replacement(reinterpret_cast<const char*>(&replacementChar), 2);
    const QByteArray out = converter.run(bytes, 1, replacement);
    // The output is UTF-16LE, so its byte count halved is the number of UTF-16 units.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData()), out.size() / 2);
}

bool isUtf8Text(const QByteArray& bytes)
{
    // Bytes all below 0x80 answer false, so decodeUnlessUtf8 sends them to decode.
    if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // hasError tells whether any sequence in the bytes was invalid UTF-8.
    return !utf8.hasError();
}

QString decodeUnlessUtf8(const QByteArray& bytes)
{
    return isUtf8Text(bytes) ? QString::fromUtf8(bytes) : decode(bytes);
}

} // namespace Cp932
