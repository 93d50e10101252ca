/*
 * Carries out the Ghostscript install chosen in the setup window. gsRunInstaller sends the package
 * name to installPackage, which runs pkcon, else pkexec apt-get. It sends any other configured
 * name to installDownloaded, which fetches the file through gsFetch, copies it into a private
 * temporary folder, checks it again and runs it there. Both install routes ask for confirmation
 * first, report progress through SetupStatus, and end in afterInstall or a message box, so every
 * outcome reaches the user and nothing is returned to the caller.
 */
#include "convert/setup/GsInstall.h"

#include "common/MsgBox.h"
#include "common/Process.h"
#include "common/Shell.h"
#include "convert/Ghostscript.h"
#include "convert/ToolFailure.h"
#include "convert/setup/GsDownload.h"
#include "platform/Ui.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString kConfirm = QStringLiteral("確認");

void tell(const Services& services, const QString& text)
{
    Msg_Box(services, text, Ui::YesNo, kConfirm);
}

// Why the run failed, "" when it succeeded.
QString whyFailed(const ProgramRun& run)
{
    return runOutcome(run).description;
}

// The installer waits for the user (and may ask for a password): no limit.
ProgramRun runWaiting(const Services& services, const QString& program, const QStringList& arguments)
{
    return Run_Program(services, program, arguments, RunConditions {});
}

void afterInstall(const Services& services, const QString& installer, const ProgramRun& run)
{
    // Even a run that succeeded is checked: Ghostscript must now be found through Gs_Find, or the
    // user is told it still cannot be located. A failed run reports runOutcome's description and
    // skips that search.
    const QString failure = run.succeeded() ? QString() : whyFailed(run);
    QString found;
    if (!failure.isEmpty())
        tell(services, installer + QStringLiteral(" のインストールに失敗しました : ") + failure);
    else if (!Gs_Find(services, found))
        tell(services, installer + QStringLiteral(" のインストール後も Ghostscript が見つかりません"));
}

void installPackage(const Services& services, const SetupStatus& status)
{
    const QString package = gsPackage();
    // Any answer but Yes stops here, before the status line changes or anything runs.
    if (Msg_Box(services, package + QStringLiteral(" パッケージをインストールします。"), Ui::YesNo, kConfirm)
        != Ui::Yes)
        return;
    status(QStringLiteral(" GS インストール...") + package);
    // pkcon is preferred whenever it is on the search path; only without it does the pkexec route
    // run apt-get as root.
    const QString pkcon = Search_path(services, QStringLiteral("pkcon"));
    if (!pkcon.isEmpty()) {
        afterInstall(services, package,
            runWaiting(services, pkcon, { QStringLiteral("install"), QStringLiteral("-y"), package }));
        return;
    }
    const QString pkexec = Search_path(services, QStringLiteral("pkexec"));
    if (pkexec.isEmpty()) {
        tell(services,
            QStringLiteral("pkcon も pkexec も見つかりません。\n") + package
                + QStringLiteral(" パッケージを手動でインストールしてください。"));
        return;
    }
    afterInstall(services, package,
        runWaiting(
            services, pkexec, { QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("-y"), package }));
}

std::optional<GsInstaller> downloadable(const QString& name)
{
    // The list is read again from the environment on each call, so the chosen name must still be
    // configured with its digest; if names repeat, the first match wins.
    for (const GsInstaller& installer : gsDownloadInstallers()) {
        if (installer.name == name)
            return installer;
    }
    return std::nullopt;
}

void askForManualSetup(const Services& services, const GsFetch& fetch, const QString& name)
{
    // The user gets two messages, then the last address tried is opened so the file can be fetched
    // by hand; that address is empty when no server was configured.
    tell(services, QStringLiteral("手動でダウンロード＞セットアップしてください。") + name);
    QString text = name + QStringLiteral(" ファイルがダウンロードされていません！\n手動で設定してください。");
    if (!fetch.failure.isEmpty())
        text += u'\n' + fetch.failure;
    tell(services, text);
    if (!fetch.lastAddress.isEmpty())
        Open_Url(services, fetch.lastAddress);
}

// The download folder may be shared: the installer runs from a copy in a
// folder only this user can write, checked again after copying.
void runPrivately(const Services& services, const GsInstaller& installer, const QString& local)
{
    // The temporary folder, along with the copy inside it, is removed when this function returns,
    // which is only after the installer run has been waited on.
    QTemporaryDir privateFolder;
    const QString copy = privateFolder.filePath(installer.name);
    // Owner-only read, write and execute lets the copy run while no other user can change it; a
    // failure in any of these three steps is reported with the folder's path.
    if (!privateFolder.isValid() || !QFile::copy(local, copy)
        || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        tell(services,
            installer.name + QStringLiteral(" を実行用のフォルダにコピーできません : ") + privateFolder.path());
        return;
    }
    // The digest is computed again on the copy, so a file changed in the shared download folder
    // after gsFetch's check is not run.
    if (fileSha256(copy) != installer.sha256) {
        tell(services, installer.name + QStringLiteral("ファイルの内容が違います"));
        return;
    }
    afterInstall(services, installer.name, runWaiting(services, copy, {}));
}

void installDownloaded(const Services& services, const GsInstaller& installer, const SetupStatus& status)
{
    if (Msg_Box(services, QStringLiteral("ファイルをダウンロードします。"), Ui::YesNo, kConfirm) != Ui::Yes)
        return;
    status(QStringLiteral(" GS ダウンロード...") + installer.name);
    const GsFetch fetch = gsFetch(services, installer);
    // An empty localPath means neither an existing file nor any server gave a file with the
    // configured digest.
    if (fetch.localPath.isEmpty()) {
        askForManualSetup(services, fetch, installer.name);
        return;
    }
    runPrivately(services, installer, fetch.localPath);
}

} // namespace

QString gsPackage()
{
    return QStringLiteral("ghostscript");
}

QStringList gsInstallerChoices()
{
    QStringList choices = { gsPackage() };
    // The package always comes first; downloadable names are added only when server 0 or server 1
    // has an address, so with no servers only the package is offered.
    if (Download_Server(0).isEmpty() && Download_Server(1).isEmpty())
        return choices;
    for (const GsInstaller& installer : gsDownloadInstallers())
        choices << installer.name;
    return choices;
}

void Gs_Install(const Services& services, const QString& choice, const SetupStatus& status)
{
    QString found;
    // When Ghostscript is found already, nothing is installed and the user only sees the "設定済み"
    // message.
    if (Gs_Find(services, found))
        tell(services, QStringLiteral("設定済み"));
    else
        gsRunInstaller(services, choice, status);
}

void gsRunInstaller(const Services& services, const QString& choice, const SetupStatus& status)
{
    if (choice == gsPackage()) {
        installPackage(services, status);
        return;
    }
    // A choice that is neither the package nor a configured installer name is told as not set up.
    if (const std::optional<GsInstaller> installer = downloadable(choice))
        installDownloaded(services, *installer, status);
    else
        tell(services, choice + QStringLiteral(" : インストーラが設定されていません"));
}
