/*
 * Finds the shared tree's root from the environment, then the configuration, then the home folder,
 * and builds per-user folders beneath it.
 */
#include "common/KrvRoot.h"

#include "common/Paths.h"

#include <QDir>

QString Krv_Root()
{
    return Krv_Root(systemConfig());
}

QString Krv_Root(const SystemConfig& config)
{
    QString root = qEnvironmentVariable("KRV_ROOT");
    if (root.isEmpty())
        root = config.krvRoot;
    return Path_AddSep(root.isEmpty() ? QDir::homePath() + QStringLiteral("/KRV") : root);
}

QString krvUserFolder(const QString& login)
{
    // The root already ends with "/".
    return Krv_Root() + QStringLiteral("USERS/") + (login.isEmpty() ? QStringLiteral("ZZZ") : login) + u'/';
}
