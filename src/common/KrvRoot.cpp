#include "common/KrvRoot.h"

#include "common/Paths.h"

#include <QDir>

QString Krv_Root()
{
    const QString root = qEnvironmentVariable("KRV_ROOT");
    return Path_AddSep(root.isEmpty() ? QDir::homePath() + QStringLiteral("/KRV") : root);
}

QString Krv_User_Folder(const QString& login)
{
    return Krv_Root() + QStringLiteral("USERS/") + (login.isEmpty() ? QStringLiteral("ZZZ") : login) + u'/';
}
