#pragma once

#include "common/FileStamp.h"
#include "common/web/DownloadServer.h"

#include <QList>
#include <QString>

struct Services;

// Ghostscript installers from the download servers the settings name:
// KRV_GS_SERVERS holds the base addresses of server 0 and server 1 (blank
// between them), KRV_GS_INSTALLERS the installer files they hold under
// "exe/", each as NAME=SHA256. Both are empty by default: nothing is
// downloaded. An installer is kept only when its SHA-256 digest is the one
// configured beside its name.

struct GsInstaller {
    QString name;
    QString sha256; // lower-case hexadecimal
};

// The configured installers; an entry without a digest of 64 hexadecimal
// digits is left out.
QList<GsInstaller> gsDownloadInstallers();
// <root>/DOWNLOAD/
QString downloadFolder();

// What fetching an installer left.
struct GsFetch {
    QString localPath; // the checked installer in the download folder, "" when none
    QString lastAddress; // the address tried last, for a manual download
    QString failure; // why the last download failed, "" when it did not
};

// The installer in the download folder: a file already there when its digest
// matches, else downloaded from server 0, then server 1. A file whose digest
// differs is deleted with "<name>ファイルの内容が違います" and the next server
// is tried.
GsFetch gsFetch(const Services& services, const GsInstaller& installer);
