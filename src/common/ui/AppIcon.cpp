#include "common/ui/AppIcon.h"

#include <QString>

QIcon appIcon()
{
    // The icon is compiled into this library; naming its resource keeps it
    // linked in (registering it again is a no-op).
    Q_INIT_RESOURCE(r3817_icon);
    return QIcon::fromTheme(QStringLiteral("r3817"), QIcon(QStringLiteral(":/r3817/r3817.svg")));
}
