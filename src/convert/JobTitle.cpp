#include "convert/JobTitle.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileNames.h"
#include "common/Strings.h"
#include "platform/CodePage932.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kTitleByteLimit = 128;
constexpr qsizetype kTitleNameLength = 210;

QByteArray trimBlanks(const QByteArray& bytes)
{
    qsizetype first = 0;
    qsizetype end = bytes.size();
    while (first < end && bytes.at(first) == ' ')
        ++first;
    while (end > first && bytes.at(end - 1) == ' ')
        --end;
    return bytes.mid(first, end - first);
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of an upper-case hexadecimal digit, -1 for any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What follows the last backslash once one trailing `trailing` is set aside;
// nothing when there is no backslash.
std::optional<QString> afterLastBackslash(QString text, QChar trailing)
{
    if (text.endsWith(trailing))
        text.chop(1);
    const qsizetype at = text.lastIndexOf(u'\\');
    if (at < 0)
        return std::nullopt;
    return text.mid(at + 1);
}

// The last component of a Windows-form path, as applications put them in
// titles; a stage that yields nothing falls back to the whole text.
QString lastComponent(const QString& text)
{
    QString name = afterLastBackslash(text.trimmed(), u'/').value_or(text);
    if (name.isEmpty())
        name = text;
    const QString last = afterLastBackslash(name, u'\\').value_or(name);
    return last.isEmpty() ? text : last;
}

// Characters a file name cannot hold (here or on the systems the names travel
// to) become their full-width forms; blanks become "_".
QString fullWidthForms(const QString& text)
{
    static const QString plain = QStringLiteral("&\\/:;*?<>|% ");
    static const QString wide = QStringLiteral("＆￥／：；＊？＜＞｜％_");
    QString out = text;
    for (QChar& c : out) {
        const qsizetype at = plain.indexOf(c);
        if (at >= 0)
            c = wide.at(at);
    }
    return out;
}

} // namespace

QByteArray psTitleBytes(const QByteArray& header)
{
    static const QByteArray marker("%%title:");
    const qsizetype at = header.toLower().indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    const qsizetype end = header.indexOf('\n', start);
    if (end < 0)
        return {};
    QByteArray title = header.mid(start, end - start);
    title.replace("\r", "");
    return trimBlanks(title);
}

QString Title_To_Name(const Services& services, const QByteArray& title)
{
    QByteArray text = title;
    text.replace("\r", "").replace("\n", "");
    if (text.startsWith('<') && text.endsWith('>') && text.size() >= 2) {
        text = text.mid(1, text.size() - 2);
        if (text.contains('\\'))
            text = StrConv_FromOct(services, text);
        text = StrConv_FromHex(text);
    }
    if (text.startsWith('(') && text.endsWith(')') && text.size() >= 2) {
        text = text.mid(1, text.size() - 2);
        if (text.contains('\\'))
            text = StrConv_FromOct(services, text);
    }
    return Title_File_Name(titleDecode(text), -1);
}

QByteArray StrConv_FromOct(const Services& services, const QByteArray& text)
{
    // Two blanks behind the text let every escape look three bytes ahead.
    // The decoded bytes are written over the front of the same array; the
    // writing never overtakes the reading.
    QByteArray bytes = text + "  ";
    const qsizetype n = bytes.size();
    qsizetype written = 0;
    qsizetype i = 0;
    int failure = 0;
    while (i < n) {
        if (bytes.at(i) != '\\') {
            bytes[written++] = bytes.at(i++);
            continue;
        }
        const char next = bytes.at(i + 1);
        if (next == '\\' || next == '(' || next == ')') {
            bytes[written++] = next;
            i += 2;
            continue;
        }
        if (i + 3 >= n) {
            failure = Err::TypeMismatch;
            break;
        }
        const QByteArray group = bytes.mid(i + 1, 3);
        int leading = 0;
        for (const char digit : group) {
            if (digit < '0' || digit > '7')
                break;
            leading = leading * 8 + (digit - '0');
        }
        if (!std::all_of(group.begin(), group.end(), isDecimalDigit) || leading < 16) {
            for (const char kept : group)
                bytes[written++] = kept;
        } else if (group.contains('8') || group.contains('9')) {
            failure = Err::TypeMismatch;
            break;
        } else {
            const int value = (group.at(0) - '0') * 64 + (group.at(1) - '0') * 8 + (group.at(2) - '0');
            if (value > 255) {
                failure = Err::Overflow;
                break;
            }
            bytes[written++] = static_cast<char>(value);
        }
        i += 4;
    }

    const QByteArray decoded = bytes.left(written);
    if (failure != 0) {
        ErrorReport(services, failure, errDescription(failure),
            QStringLiteral("StrConv_FromOct$ ") + QStringLiteral(" - ") + QString::number(i) + u'-' + QString::number(n)
                + u'-' + titleDecode(decoded));
        return decoded;
    }
    if (written <= 1)
        return text;
    QByteArray out = trimBlanks(decoded);
    out.replace(QByteArray(1, '\0'), QByteArray());
    return out;
}

QByteArray StrConv_FromHex(const QByteArray& text)
{
    if (!std::all_of(text.begin(), text.end(), [](char c) { return hexDigit(c) >= 0; }))
        return text;
    // Half the digits, rounded to the even number: 5 digits make 2 bytes, 7 make 4.
    const auto count = static_cast<qsizetype>(std::nearbyint(text.size() / 2.0));
    QByteArray bytes;
    for (qsizetype j = 0; j < count; ++j) {
        if (2 * j + 1 >= text.size())
            return text;
        const int high = hexDigit(text.at(2 * j));
        if (high < 2)
            return text;
        bytes += static_cast<char>(high * 16 + hexDigit(text.at(2 * j + 1)));
    }
    return bytes;
}

QString titleDecode(const QByteArray& bytes)
{
    return Cp932::decodeUnlessUtf8(bytes);
}

QString Title_File_Name(const QString& text, int caseMode)
{
    QString name = text;
    name.remove(u'\r').remove(u'\n').remove(u'"');
    name = cleanNameChars(fullWidthForms(lastComponent(name)));
    if (Str_ByteLen(name) > kTitleByteLimit) {
        name.remove(u'％');
        // Never between the two halves of a character beyond U+FFFF.
        name.truncate(name.size() > kTitleNameLength && name.at(kTitleNameLength).isLowSurrogate()
                ? kTitleNameLength - 1
                : kTitleNameLength);
    }
    if (caseMode != 0 && caseMode != 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return name;
    const QString extension = name.mid(dot + 1);
    return name.left(dot + 1) + (caseMode == 1 ? extension.toUpper() : extension.toLower());
}
