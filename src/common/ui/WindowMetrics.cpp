#include "common/ui/WindowMetrics.h"

#include "common/WindowPlacement.h"

#include <QPushButton>

#include <cmath>

QFont Proportional_Gothic(double points)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(points);
    return font;
}

int Twips_To_Pixels(int twips)
{
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

int Pixels_To_Twips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

QPushButton* Plain_Button(const char* name, const QString& caption, QWidget* parent)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    made->setAutoDefault(false);
    return made;
}
