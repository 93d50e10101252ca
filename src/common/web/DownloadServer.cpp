/*
 * Reads the server list from KRV_GS_SERVERS on every call, split at any run of whitespace, and
 * turns the chosen entry into a base address that ends in a slash.
 */
#include "common/web/DownloadServer.h"

#include "common/Strings.h"

#include <QRegularExpression>
#include <QStringList>

QString Download_Server(int index)
{
    const QStringList servers
        = qEnvironmentVariable("KRV_GS_SERVERS").split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (index < 0 || index >= kDownloadServers || index >= servers.size())
        return {};
    QString base = Url_Make(servers.at(index));
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}
