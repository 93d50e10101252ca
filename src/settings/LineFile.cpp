/*
 * Reads the user folder's line files and parses their numbers: lineFileRead gives the lines, or
 * nothing for a missing file, and lineFileNumber turns a line into an int that the caller keeps or
 * skips.
 */
#include "settings/LineFile.h"

#include "common/FileSystem.h"
#include "common/WholeFile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

std::optional<QStringList> lineFileRead(const Services& services, const QString& path)
{
    if (Existfile(path) != 1)
        return std::nullopt;
    QStringList lines;
    // FileLoad_Line reports a file it cannot open; these readers stay silent.
    if (QFileInfo(path).isReadable()) {
        int count = 0;
        FileLoad_Line(services, path, lines, count);
    }
    return lines;
}

std::optional<int> lineFileNumber(const QString& line)
{
    static const QRegularExpression number(QStringLiteral("^[ \\t]*([+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+))"));
    const QRegularExpressionMatch match = number.match(line);
    // A line with no leading number gives 0, not nothing, so it still overwrites the caller's
    // field.
    if (!match.hasMatch())
        return 0;
    // With the default rounding mode, std::nearbyint rounds half to even: "2.5x" gives 2 and
    // "-3.5" gives -4.
    const double value = std::nearbyint(match.captured(1).toDouble());
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}
