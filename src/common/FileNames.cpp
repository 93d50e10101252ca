/*
 * Builds file names that fit kNameBytes of UTF-8, cut on character boundaries, and removes
 * characters from outside text that would make names invalid or hidden.
 */
#include "common/FileNames.h"

QString Fit_Name(const QString& stem, const QString& tail)
{
    // Example: tail ".txt" takes 4 bytes, leaving 251; stem characters of 3 bytes each fit 83
    // times (249 bytes).
    qsizetype budget = kNameBytes - tail.toUtf8().size();
    qsizetype end = 0;
    while (end < stem.size()) {
        const bool pair = stem.at(end).isHighSurrogate() && end + 1 < stem.size();
        const qsizetype width = pair ? 2 : 1;
        const qsizetype bytes = stem.mid(end, width).toUtf8().size();
        if (bytes > budget)
            break;
        budget -= bytes;
        end += width;
    }
    return stem.left(end) + tail;
}

QString cleanNameChars(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            continue;
        name += c;
    }
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == u'.')
        ++dots;
    // Each leading dot becomes one full-width dot, so the count of characters stays the same.
    return QString(dots, u'．') + name.mid(dots);
}
