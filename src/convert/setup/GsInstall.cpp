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

void tell(const QString& text)
{
    Msg_Box(text, Ui::YesNo, kConfirm);
}

// Why the run failed, "" when it succeeded.
QString whyFailed(const ProgramRun& run)
{
    return Run_Outcome(run).description;
}

// The installer waits for the user (and may ask for a password): no limit.
ProgramRun runWaiting(const QString& program, const QStringList& arguments)
{
    return Run_Program(program, arguments, RunConditions {});
}

void afterInstall(const QString& installer, const ProgramRun& run)
{
    const QString failure = run.succeeded() ? QString() : whyFailed(run);
    QString found;
    if (!failure.isEmpty())
        tell(installer + QStringLiteral(" のインストールに失敗しました : ") + failure);
    else if (!Gs_Find(found))
        tell(installer + QStringLiteral(" のインストール後も Ghostscript が見つかりません"));
}

void installPackage(const SetupStatus& status)
{
    const QString package = Gs_Package();
    if (Msg_Box(package + QStringLiteral(" パッケージをインストールします。"), Ui::YesNo, kConfirm) != Ui::Yes)
        return;
    status(QStringLiteral(" GS インストール...") + package);
    const QString pkcon = Search_path(QStringLiteral("pkcon"));
    if (!pkcon.isEmpty()) {
        afterInstall(package, runWaiting(pkcon, { QStringLiteral("install"), QStringLiteral("-y"), package }));
        return;
    }
    const QString pkexec = Search_path(QStringLiteral("pkexec"));
    if (pkexec.isEmpty()) {
        tell(QStringLiteral("pkcon も pkexec も見つかりません。\n") + package
            + QStringLiteral(" パッケージを手動でインストールしてください。"));
        return;
    }
    afterInstall(package,
        runWaiting(pkexec, { QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("-y"), package }));
}

std::optional<GsInstaller> downloadable(const QString& name)
{
    for (const GsInstaller& installer : Gs_Download_Installers()) {
        if (installer.name == name)
            return installer;
    }
    return std::nullopt;
}

void askForManualSetup(const GsFetch& fetch, const QString& name)
{
    tell(QStringLiteral("手動でダウンロード＞セットアップしてください。") + name);
    QString text = name + QStringLiteral(" ファイルがダウンロードされていません！\n手動で設定してください。");
    if (!fetch.failure.isEmpty())
        text += u'\n' + fetch.failure;
    tell(text);
    if (!fetch.lastAddress.isEmpty())
        Open_Url(fetch.lastAddress);
}

// The download folder may be shared: the installer runs from a copy in a
// folder only this user can write, checked again after copying.
void runPrivately(const GsInstaller& installer, const QString& local)
{
    QTemporaryDir privateFolder;
    const QString copy = privateFolder.filePath(installer.name);
    if (!privateFolder.isValid() || !QFile::copy(local, copy)
        || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        tell(installer.name + QStringLiteral(" を実行用のフォルダにコピーできません : ") + privateFolder.path());
        return;
    }
    if (File_Sha256(copy) != installer.sha256) {
        tell(installer.name + QStringLiteral("ファイルの内容が違います"));
        return;
    }
    afterInstall(installer.name, runWaiting(copy, {}));
}

void installDownloaded(const GsInstaller& installer, const SetupStatus& status)
{
    if (Msg_Box(QStringLiteral("ファイルをダウンロードします。"), Ui::YesNo, kConfirm) != Ui::Yes)
        return;
    status(QStringLiteral(" GS ダウンロード...") + installer.name);
    const GsFetch fetch = Gs_Fetch(installer);
    if (fetch.localPath.isEmpty()) {
        askForManualSetup(fetch, installer.name);
        return;
    }
    runPrivately(installer, fetch.localPath);
}

} // namespace

QString Gs_Package()
{
    return QStringLiteral("ghostscript");
}

QStringList Gs_Installer_Choices()
{
    QStringList choices = { Gs_Package() };
    if (Download_Server(0).isEmpty() && Download_Server(1).isEmpty())
        return choices;
    for (const GsInstaller& installer : Gs_Download_Installers())
        choices << installer.name;
    return choices;
}

void Gs_Install(const QString& choice, const SetupStatus& status)
{
    QString found;
    if (Gs_Find(found))
        tell(QStringLiteral("設定済み"));
    else
        Gs_Run_Installer(choice, status);
}

void Gs_Run_Installer(const QString& choice, const SetupStatus& status)
{
    if (choice == Gs_Package()) {
        installPackage(status);
        return;
    }
    if (const std::optional<GsInstaller> installer = downloadable(choice))
        installDownloaded(*installer, status);
    else
        tell(choice + QStringLiteral(" : インストーラが設定されていません"));
}
