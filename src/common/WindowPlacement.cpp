#include "common/WindowPlacement.h"

#include "common/Paths.h"
#include "common/Runtime.h"
#include "common/WholeFile.h"

namespace {

constexpr int kSmallest = 200;

int lineNumber(const QStringList& lines, qsizetype index)
{
    return lines.at(index).trimmed().toInt();
}

} // namespace

QString Window_Placement_Path(const QString& fileName)
{
    const Runtime& rt = runtime();
    if (fileName.isEmpty())
        return Path_AddSep(rt.userFolder()) + rt.exeBaseName + QStringLiteral(".win");
    if (!fileName.contains(kPathSep))
        return Path_AddSep(rt.programFolder) + fileName;
    return fileName;
}

int Window_Placement_Write(const QString& path, const TwipRect& place)
{
    QString text;
    for (const int value : { place.top, place.left, place.height, place.width })
        text += QString::number(value) + QStringLiteral("\r\n");
    return FileSave_BUF(text, path);
}

TwipRect Window_Placement_Apply(
    const QStringList& lines, const TwipRect& window, int screenHeight, int screenWidth, bool sizable)
{
    TwipRect placed = window;
    if (lines.size() > 0)
        placed.top = Window_Placement_Clamp(lineNumber(lines, 0), screenHeight, window.height);
    if (lines.size() > 1)
        placed.left = Window_Placement_Clamp(lineNumber(lines, 1), screenWidth, window.width);
    if (!sizable)
        return placed;
    if (lines.size() > 2 && lineNumber(lines, 2) > kSmallest)
        placed.height = lineNumber(lines, 2);
    if (lines.size() > 3 && lineNumber(lines, 3) > kSmallest)
        placed.width = lineNumber(lines, 3);
    return placed;
}

int Window_Placement_Clamp(int saved, int screenExtent, int windowExtent)
{
    if (saved <= kSmallest)
        return kSmallest;
    const int farthest = screenExtent - windowExtent;
    return saved < farthest ? saved : farthest;
}
