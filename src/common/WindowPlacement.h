#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

struct Services;

// The WindowPlacementFile: a window's place and size between runs, four lines
// in twips (top, left, height, width), each ended by CR LF. Windows measure
// 15 twips to a logical pixel.

inline constexpr int kTwipsPerPixel = 15;

// A window's outer place and its size, in twips.
struct TwipRect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;

    bool operator==(const TwipRect&) const = default;
};

// The file a name stands for: "" is the User_Folder, the executable's base
// name and ".win"; a name without "/" lies in the program's folder; any other
// name is used as it is.
QString windowPlacementPath(const Services& services, const QString& fileName);

// Writes the place (replacing an earlier file); answers 0 or an error number.
int windowPlacementWrite(const Services& services, const QString& path, const TwipRect& place);

// The place a window takes from the lines of its file: the top and left are
// clamped to the screen against the window's current size; the height and
// width are taken only when above 200 and the window is sizable. Lines that
// are missing change nothing; a line that is no number reads as 0.
TwipRect windowPlacementApply(
    const QStringList& lines, const TwipRect& window, int screenHeight, int screenWidth, bool sizable);

// A saved top (or left) on a screen extent: 200 at most 200, else the value
// while the window still fits, else the screen extent less the window's.
int windowPlacementClamp(int saved, int screenExtent, int windowExtent);

// Where windows open, in pixels of the desktop. A window's size here is its
// outer size, its frame included.

// The top left corner of a window of `outer` size centred on `over`.
QPoint windowCentred(const QRect& over, const QSize& outer);

// `wanted` moved as little as needed for a window of `outer` size to lie
// wholly within `area`. A window larger than the area keeps its top left
// corner in it, so its title bar stays within reach.
QPoint windowKeptWithin(const QPoint& wanted, const QSize& outer, const QRect& area);

// A message about the window `owner`: centred beside it, below it where it
// fits within `area`, else above it, else centred on the area; always kept
// within the area.
QPoint windowBeside(const QRect& owner, const QSize& outer, const QRect& area);

// The area (of the screens' available areas) that holds `point`; the nearest
// one when none does; an empty rectangle when there are none.
QRect screenAreaHolding(const QList<QRect>& areas, const QPoint& point);
