/*
 * Reads the configured Ghostscript installers from the environment and fetches one of them into
 * the download folder, checking its SHA-256 digest whenever a file is there. gsDownloadInstallers
 * turns KRV_GS_INSTALLERS into name and digest pairs. gsFetch first keeps an existing file only if
 * its digest matches, then tries the servers in index order, deleting and reporting each file
 * whose digest differs. The returned GsFetch holds either the checked path, or the last address
 * and failure for a manual download.
 */
#include "convert/setup/GsDownload.h"

#include "common/ErrorNumbers.h"
#include "common/KrvRoot.h"
#include "common/MsgBox.h"
#include "common/web/Web.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

QStringList words(const char* variable)
{
    // Splitting on runs of whitespace and skipping empty parts means leading, trailing or repeated
    // blanks give no empty words, and an unset variable gives an empty list.
    return qEnvironmentVariable(variable).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

bool matches(const QString& path, const GsInstaller& installer)
{
    return fileSha256(path) == installer.sha256;
}

void refuse(const Services& services, const QString& path, const GsInstaller& installer)
{
    QFile::remove(path);
    Msg_Box(services, installer.name + QStringLiteral("ファイルの内容が違います"), Ui::YesNo, QStringLiteral("確認"));
}

} // namespace

QList<GsInstaller> gsDownloadInstallers()
{
    // The name may hold no "=" or "/", and "." and ".." are refused below, so the name stays a
    // plain file name inside the download folder; the digest is lower-cased to match the form
    // GsInstaller keeps.
    static const QRegularExpression entry(QStringLiteral("^([^=/]+)=([0-9a-fA-F]{64})$"));
    QList<GsInstaller> installers;
    for (const QString& word : words("KRV_GS_INSTALLERS")) {
        const QRegularExpressionMatch match = entry.match(word);
        if (match.hasMatch() && match.captured(1) != QStringLiteral(".") && match.captured(1) != QStringLiteral(".."))
            installers << GsInstaller { match.captured(1), match.captured(2).toLower() };
    }
    return installers;
}

QString downloadFolder()
{
    return Krv_Root() + QStringLiteral("DOWNLOAD/");
}

GsFetch gsFetch(const Services& services, const GsInstaller& installer)
{
    GsFetch fetch;
    QDir().mkpath(downloadFolder());
    const QString local = downloadFolder() + installer.name;
    if (QFile::exists(local)) {
        if (matches(local, installer)) {
            fetch.localPath = local;
            return fetch;
        }
        refuse(services, local, installer);
    }
    // Servers without an address are skipped. `failure` is overwritten on each attempt, so it only
    // describes the last one. A download that leaves no file moves on to the next server, and so
    // does a file whose digest differs, once refuse has deleted it.
    for (int index = 0; index < kDownloadServers; ++index) {
        const QString base = Download_Server(index);
        if (base.isEmpty())
            continue;
        fetch.lastAddress = base + QStringLiteral("exe/") + installer.name;
        const int error = WWW_FILE(fetch.lastAddress, local);
        fetch.failure = error == 0
            ? QString()
            : fetch.lastAddress + QStringLiteral(" : ") + errDescription(error) + QStringLiteral(" (%1)").arg(error);
        if (!QFile::exists(local))
            continue;
        if (matches(local, installer)) {
            fetch.localPath = local;
            return fetch;
        }
        refuse(services, local, installer);
    }
    return fetch;
}
