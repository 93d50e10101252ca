#pragma once

#include <QDateTime>
#include <QString>

// Date and time texts from a pattern of the codes yyyy, mm, dd, HH, SS
// (letter case not mattering; mm right after an hour code is minutes); every
// other character is copied. "yyyy/mm/dd", "YYYY_MMDD", "HH:MM:SS".
QString Date_Text(const QString& pattern);
QString Time_Text(const QString& pattern);
// The same, for a given moment.
QString dateTimeText(const QString& pattern, const QDateTime& moment);
