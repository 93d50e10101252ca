/*
 * Handles window places in two separate sets. Twip routines read the placement file's four lines
 * into a window place and write one back. Pixel routines choose where new windows open: centred on
 * a rectangle, kept within a screen's available area, beside an owner window, or on the area
 * nearest a point. windowBeside ends in windowKeptWithin, which clamps each axis on its own
 * through keptWithin.
 */
#include "common/WindowPlacement.h"

#include "common/Paths.h"
#include "common/Services.h"
#include "common/WholeFile.h"

#include <algorithm>
#include <limits>

namespace {

// In twips: the smallest saved top or left, and the size a saved height or width must exceed.
constexpr int kSmallest = 200;

// One axis of windowKeptWithin.
int keptWithin(int wanted, int extent, int areaStart, int areaExtent)
{
    // min moves the far edge inside; max then wins, so a window larger than the area starts at
    // areaStart. With an area 0..1000: a 300-wide window wanted at 900 lands at 700, and a
    // 1200-wide one wanted at 50 gives min -200, then 0.
    return std::max(areaStart, std::min(wanted, areaStart + areaExtent - extent));
}

// How far `point` lies from `area` (0 inside), as the sum of both axes.
int distance(const QRect& area, const QPoint& point)
{
    // QRect's right() is left + width - 1, so a point on the last column counts as inside. A point
    // 10 left of the area and 5 above it is 15 away.
    const int dx = std::max({ area.left() - point.x(), 0, point.x() - area.right() });
    const int dy = std::max({ area.top() - point.y(), 0, point.y() - area.bottom() });
    return dx + dy;
}

int lineNumber(const QStringList& lines, qsizetype index)
{
    return lines.at(index).trimmed().toInt();
}

} // namespace

QString windowPlacementPath(const Services& services, const QString& fileName)
{
    if (fileName.isEmpty())
        return Path_AddSep(services.userFolder()) + services.exeBaseName + QStringLiteral(".win");
    if (!fileName.contains(kPathSep))
        return Path_AddSep(services.programFolder) + fileName;
    return fileName;
}

int windowPlacementWrite(const Services& services, const QString& path, const TwipRect& place)
{
    QString text;
    for (const int value : { place.top, place.left, place.height, place.width })
        text += QString::number(value) + QStringLiteral("\r\n");
    return FileSave_BUF(services, text, path);
}

TwipRect windowPlacementApply(
    const QStringList& lines, const TwipRect& window, int screenHeight, int screenWidth, bool sizable)
{
    TwipRect placed = window;
    if (lines.size() > 0)
        placed.top = windowPlacementClamp(lineNumber(lines, 0), screenHeight, window.height);
    if (lines.size() > 1)
        placed.left = windowPlacementClamp(lineNumber(lines, 1), screenWidth, window.width);
    if (!sizable)
        return placed;
    if (lines.size() > 2 && lineNumber(lines, 2) > kSmallest)
        placed.height = lineNumber(lines, 2);
    if (lines.size() > 3 && lineNumber(lines, 3) > kSmallest)
        placed.width = lineNumber(lines, 3);
    return placed;
}

int windowPlacementClamp(int saved, int screenExtent, int windowExtent)
{
    if (saved <= kSmallest)
        return kSmallest;
    const int farthest = screenExtent - windowExtent;
    // 150 gives 200; 5000 on a 15360 screen with a 6000 window stays 5000; 12000 gives 9360. A
    // window larger than the screen gives a negative answer.
    return saved < farthest ? saved : farthest;
}

QPoint windowCentred(const QRect& over, const QSize& outer)
{
    // Integer division rounds toward zero; a window larger than `over` starts before its corner.
    return { over.x() + (over.width() - outer.width()) / 2, over.y() + (over.height() - outer.height()) / 2 };
}

QPoint windowKeptWithin(const QPoint& wanted, const QSize& outer, const QRect& area)
{
    return { keptWithin(wanted.x(), outer.width(), area.x(), area.width()),
        keptWithin(wanted.y(), outer.height(), area.y(), area.height()) };
}

QPoint windowBeside(const QRect& owner, const QSize& outer, const QRect& area)
{
    const int left = owner.x() + (owner.width() - outer.width()) / 2;
    QPoint wanted;
    // With the owner at y 100, height 200, a 150-high window and an area of 0..400: below needs
    // 450 > 400, above gives -50 < 0, so the window is centred on the area.
    if (owner.y() + owner.height() + outer.height() <= area.y() + area.height())
        wanted = { left, owner.y() + owner.height() };
    else if (owner.y() - outer.height() >= area.y())
        wanted = { left, owner.y() - outer.height() };
    else
        wanted = windowCentred(area, outer);
    return windowKeptWithin(wanted, outer, area);
}

QRect screenAreaHolding(const QList<QRect>& areas, const QPoint& point)
{
    QRect nearest;
    int best = std::numeric_limits<int>::max();
    for (const QRect& area : areas) {
        const int away = distance(area, point);
        // The strict comparison keeps the first area in list order on a tie, so a point inside two
        // overlapping areas takes the first. An empty list returns a null QRect.
        if (away < best) {
            best = away;
            nearest = area;
        }
    }
    return nearest;
}
