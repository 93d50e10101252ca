#include "common/KrvRoot.h"

#include "common/Paths.h"

#include <QDir>

QString Krv_Root()
{
    const QString root = qEnvironmentVariable("KRV_ROOT");
    return Path_AddSep(root.isEmpty() ? QDir::homePath() + QStringLiteral("/KRV") : root);
}
