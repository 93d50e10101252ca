/*
 * Expands date and time patterns by scanning left to right and matching one code at each position.
 * Date_Text and Time_Text both read the current moment, so either can mix date and time codes.
 */
#include "common/DateText.h"

QString dateTimeText(const QString& pattern, const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString out;
    // afterHour makes mm mean minutes. It is set by hh, cleared by every other code and left alone
    // by separators, so "HH:MM" gives minutes while "yyyy/mm" gives the month.
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QString rest = pattern.mid(i);
        if (rest.startsWith(QLatin1String("yyyy"), Qt::CaseInsensitive)) {
            // The year is padded to four digits, e.g. 987 gives "0987".
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += 4;
            afterHour = false;
        } else if (rest.startsWith(QLatin1String("mm"), Qt::CaseInsensitive)) {
            out += two(afterHour ? time.minute() : date.month());
            i += 2;
            afterHour = false;
        } else if (rest.startsWith(QLatin1String("dd"), Qt::CaseInsensitive)) {
            out += two(date.day());
            i += 2;
            afterHour = false;
        } else if (rest.startsWith(QLatin1String("hh"), Qt::CaseInsensitive)) {
            out += two(time.hour());
            i += 2;
            afterHour = true;
        } else if (rest.startsWith(QLatin1String("ss"), Qt::CaseInsensitive)) {
            out += two(time.second());
            i += 2;
            afterHour = false;
        } else {
            // A separator between hour and minutes keeps the hour context.
            out += pattern.at(i);
            ++i;
        }
    }
    return out;
}

QString Date_Text(const QString& pattern)
{
    return dateTimeText(pattern, QDateTime::currentDateTime());
}

QString Time_Text(const QString& pattern)
{
    return dateTimeText(pattern, QDateTime::currentDateTime());
}
