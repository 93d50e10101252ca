/*
 * String helpers in the calling programs' manner: replacing, cutting between markers, splitting
 * into lists, counting fields, and writing numbers with thousands commas. Positions that
 * Str_Between takes and answers are 1-based. Blank always means the space character alone, so tabs
 * and line feeds survive trimming and collapsing. The character-mode splitter and the field
 * counter share separatorChars for their blank and ten-separator rules.
 */
#include "common/Strings.h"

#include "platform/CodePage932.h"

#include <algorithm>
#include <cmath>

namespace {

const QChar kBlank = u' ';

// Removes blanks (not other white space) at both ends.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == kBlank)
        ++first;
    while (end > first && text.at(end - 1) == kBlank)
        --end;
    return text.mid(first, end - first);
}

QString collapseBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c != kBlank || !out.endsWith(kBlank))
            out += c;
    }
    return out;
}

// The blank rule and the ten-character rule shared by the character-mode
// splitter and the field counter: blank runs in `text` shrink to one blank
// when a blank separates, and only the first ten separators count.
QString separatorChars(QString& text, const QString& separators)
{
    if (separators.contains(kBlank))
        text = collapseBlanks(text);
    return separators.left(10);
}

// Pads at the left with blanks to a multiple of three characters and joins
// the groups of three with commas: "12345" gives " 12,345".
QString groupThrees(const QString& text)
{
    // Rounds the size up to a multiple of three: 5 gives 6, and 6 stays 6.
    const QString padded = text.rightJustified((text.size() + 2) / 3 * 3, kBlank);
    QStringList groups;
    for (qsizetype i = 0; i < padded.size(); i += 3)
        groups << padded.mid(i, 3);
    return groups.join(u',');
}

} // namespace

QString Str_Replace(QString& text, const QString& search, const QString& replacement, int* changed, int compareMode)
{
    // An empty text or search string is answered unchanged and leaves *changed untouched.
    if (text.isEmpty() || search.isEmpty())
        return text;
    // Mode 1 compares case-sensitively; any other mode ignores case.
    const Qt::CaseSensitivity cs = compareMode == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(search, from, cs);
        if (hit < 0)
            break;
        result += QStringView(text).mid(from, hit - from);
        result += replacement;
        if (changed)
            *changed = 1;
        // The search resumes after each match, so matches never overlap and replacements are not
        // searched again: "aa" in "aaa" is replaced once.
        from = hit + search.size();
    }
    result += QStringView(text).mid(from);
    text = result;
    return result;
}

QString Str_Between(
    const QString& text, const QString& startMarker, const QString& endMarker, int startPos, int& endPos)
{
    if (text.isEmpty())
        return QString();
    qsizetype p = 0; // 0-based position of the start marker
    if (!startMarker.isEmpty()) {
        // startPos is 1-based; values below 1 search from the start.
        p = text.indexOf(startMarker, std::max(startPos, 1) - 1, Qt::CaseInsensitive);
        if (p < 0)
            return QString();
    }
    const qsizetype afterStart = p + startMarker.size();
    if (endMarker.isEmpty()) {
        const QString result = text.mid(afterStart);
        // For "abXcd" with start "X" and no end marker, p is 2, the result is "cd", and endPos is
        // 5, the 1-based position of its last character.
        endPos = int(p + 1 + result.size());
        return result;
    }
    const qsizetype e = text.indexOf(endMarker, afterStart, Qt::CaseInsensitive);
    if (e < 0) {
        // A missing end marker answers "" with endPos at the start marker's 1-based position.
        endPos = int(p + 1);
        return QString();
    }
    // Markers side by side answer "" and leave endPos as it was.
    if (e == afterStart)
        return QString();
    // "[ab]" with "[" and "]" gives "ab" with endPos 4, the end marker's 1-based position.
    endPos = int(e + 1);
    return text.mid(afterStart, e - afterStart);
}

void Str_Split2(QStringList& list, int& count, const QString& text, const QString& separator)
{
    if (separator.isEmpty() || !text.contains(separator, Qt::CaseSensitive)) {
        list = QStringList { text };
        count = 1;
        return;
    }

    // One slot more than the occurrences counted with overlaps. A text of one
    // character is the separator itself: one slot and no piece.
    const bool lone = text.size() == 1;
    qsizetype slots = 1;
    if (!lone) {
        // The search restarts one past each hit, so "aaa" with "aa" gets 3 slots but only 2 pieces
        // ("" and "a").
        for (qsizetype hit = text.indexOf(separator); hit >= 0; hit = text.indexOf(separator, hit + 1))
            ++slots;
    }
    // The list is never shorter than the count passed in, and slots beyond the pieces stay empty.
    list = QStringList(std::max<qsizetype>(slots, count));
    if (lone) {
        count = 0;
        return;
    }

    qsizetype pieces = 0;
    qsizetype from = 0;
    for (qsizetype hit = text.indexOf(separator); hit >= 0; hit = text.indexOf(separator, from)) {
        list[pieces++] = text.mid(from, hit - from);
        from = hit + separator.size();
    }
    // A trailing separator adds no empty last piece: "a,b," gives count 2.
    if (from < text.size())
        list[pieces++] = text.mid(from);
    count = int(pieces);
}

void Str_SplitChars(QStringList& list, int& count, const QString& text, const QString& separators)
{
    if (count == 0 || list.isEmpty()) {
        const bool countWasZero = count == 0;
        Str_Split2(list, count, text, separators);
        // Here count becomes the list's size, slots included, rather than the piece count.
        if (countWasZero)
            count = Ary_Max(list) + 1;
        return;
    }

    QString work = text;
    QString seps = separators;
    // CR LF pairs become LF in both texts, so a CR LF separator acts as the single character LF.
    if (seps.contains(QLatin1String("\r\n"))) {
        seps.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        work.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    const QString sepChars = separatorChars(work, seps);
    // Existing elements are cleared but kept; the list only grows in this mode.
    for (QString& element : list)
        element.clear();
    work = trimBlanks(work);

    qsizetype field = 0;
    qsizetype pos = 0;
    // The loop stores at least one field, so an empty text gives count 1 with an empty first
    // element.
    do {
        qsizetype next = pos;
        while (next < work.size() && !sepChars.contains(work.at(next)))
            ++next;
        if (field >= list.size())
            list.resize(field + 1);
        list[field++] = trimBlanks(work.mid(pos, next - pos));
        // A separator at the end stops the loop without an empty last field, while adjacent
        // separators give empty fields.
        pos = next + 1;
    } while (pos < work.size());
    count = int(field);
}

int Str_FieldCount(const QString& text, const QString& separators)
{
    QString work = text;
    const QString sepChars = separatorChars(work, separators);
    work = trimBlanks(work);
    if (work.isEmpty())
        return 0;
    // Fields are one more than the separators after trimming: "a,,b" and "a,b," both give 3.
    int fields = 1;
    for (const QChar c : work) {
        if (sepChars.contains(c))
            ++fields;
    }
    return fields;
}

QString Str_CutNull(const QString& text)
{
    QString out = text;
    out.remove(QChar(u'\0'));
    return trimBlanks(out);
}

int Str_ByteLen(const QString& text)
{
    // Counts code page 932 bytes, so a double-byte character such as a kanji counts 2.
    return int(Cp932::encode(text).size());
}

int Ary_Max(const QStringList& list)
{
    return int(list.size()) - 1;
}

void Ary_Clear(QStringList& list, int highestIndex)
{
    // A negative highest index gives an empty list; otherwise every element is an empty string.
    list = QStringList(std::max(highestIndex + 1, 0));
}

QString Num_Text(double number)
{
    if (!std::isfinite(number))
        return QStringLiteral("0");
    const double whole = std::round(number); // halves away from zero
    // The sign comes off before grouping and goes back after: -1234.5 rounds to -1235 and gives
    // "-1,235".
    const QString grouped = trimBlanks(groupThrees(QString::number(std::fabs(whole), 'f', 0)));
    return whole < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString Num_Text_Right(const QString& digits, int width)
{
    const QString text = trimBlanks(digits);
    const qsizetype length = text.size();
    QString grouped;
    // Up to three characters stay ungrouped; more than twelve answer "".
    if (length <= 3)
        grouped = text;
    else if (length <= 12)
        grouped = groupThrees(text);
    else
        return QString();
    // A width smaller than the text does not shorten it.
    QString result = grouped.rightJustified(width, kBlank);
    const qsizetype minusComma = result.indexOf(QLatin1String("-,"));
    // A minus sign alone in its group loses that group's comma: "-123" groups to "  -,123" and
    // becomes "  - 123".
    if (minusComma >= 0)
        result[minusComma + 1] = kBlank;
    return result;
}

QString Url_Make(const QString& address)
{
    if (address.left(4).toLower() == QLatin1String("http"))
        return address;
    return QStringLiteral("https://") + address;
}
