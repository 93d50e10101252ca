/*
 * Gives the windows their font, the twip and pixel conversions and buttons that Enter leaves
 * alone.
 */
#include "common/ui/WindowMetrics.h"

#include "common/WindowPlacement.h"

#include <QPushButton>

#include <cmath>

QFont proportionalGothic(double points)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(points);
    return font;
}

int twipsToPixels(int twips)
{
    // Rounds to the nearest pixel: 3600 twips give 240 pixels, and 7 twips give 0.
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

QPushButton* plainButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    made->setAutoDefault(false);
    return made;
}
