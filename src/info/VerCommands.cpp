/*
 * Carries out the information window's commands without its widgets. Each command reads its paths
 * from Services, asks the user through Msg_Box where needed, and sends any text to show through
 * the OpenEditor callback given at construction, so the window decides how it appears. The free
 * helpers search fixed candidate lists and answer the first file that exists, or "" when none
 * does.
 */
#include "info/VerCommands.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/MsgBox.h"
#include "common/Services.h"
#include "common/Shell.h"
#include "common/Versions.h"
#include "common/WholeFile.h"
#include "common/web/DownloadServer.h"
#include "info/ProgramUpdate.h"
#include "info/ReleaseKey.h"
#include "info/StartupFiles.h"
#include "info/Terminal.h"
#include "platform/BuildTree.h"
#include "platform/Ui.h"
#include "settings/Launchers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

const QString kConfirm = QStringLiteral("確認");

const QStringList kLicenceTexts = {
    QStringLiteral("/usr/share/doc/base-files/copyright"),
    QStringLiteral("/usr/share/common-licenses/GPL"),
};

// Only Yes counts as agreement; any other answer from the box counts as no.
bool agreed(const Services& services, const QString& question)
{
    return Msg_Box(services, question, Ui::YesNo, kConfirm) == Ui::Yes;
}

// The load's own result is dropped: the answer is whatever fileLoadText left in a string that
// starts empty.
QString loaded(const Services& services, const QString& path)
{
    QString text;
    fileLoadText(services, path, text);
    return text;
}

} // namespace

QString Get_DeskTop_Icon(const Services& services)
{
    return desktopIconPath(services);
}

QStringList readmePlaces(const Services& services)
{
    // The copy beside the program comes first, so it is preferred over the program's README.
    return { QDir(services.programFolder).filePath(services.exeBaseName + QStringLiteral("_ReadMe.txt")),
        buildOrInstalled(QStringLiteral(R3817_SOURCE_README), QStringLiteral(R3817_README)) };
}

QString readmePath(const Services& services)
{
    for (const QString& path : readmePlaces(services)) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString osLicencePath()
{
    for (const QString& path : kLicenceTexts) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString supportPageAddress(const Services& services, SupportPage page)
{
    const QString base = Download_Server(0);
    // An empty base means no server is set, and then every page's address is "".
    if (base.isEmpty())
        return {};
    switch (page) {
    case SupportPage::Manual:
        // No separator is added, so the base must end with its own; the manual is base + "exe/" +
        // base name + ".HTM".
        return base + QStringLiteral("exe/") + services.exeBaseName + QStringLiteral(".HTM");
    case SupportPage::Help:
        return base + QStringLiteral("cgi-bin/w6631.cgi/menu");
    case SupportPage::Home:
        // Home breaks out of the switch and answers the bare base.
        break;
    }
    return base;
}

VerCommands::VerCommands(const Services& services, RunningProgram program, OpenEditor openEditor)
    : services_(services)
    , program_(std::move(program))
    , openEditor_(std::move(openEditor))
{
}

void VerCommands::startup()
{
    const QString script = startupScriptPath(services_);
    const QString startLine = startupStartLine(program_.executable, program_.arguments);
    QString text;
    // For an existing script, the start line is added to the shown text only, and only when the
    // program has arguments; the file on disk is not changed here.
    if (QFile::exists(script)) {
        text = loaded(services_, script);
        if (!program_.arguments.isEmpty())
            text += u'\n' + startLine;
    } else if (agreed(services_, QStringLiteral("ファイルを新規に作成します"))) {
        text = QStringLiteral("#!/bin/sh\n") + startLine + u'\n';
        // A new script is made owner-executable and gets its autostart entry only when it was
        // saved; after a failed save the editor still opens with the text.
        const int failure = fileSaveUtf8(services_, text, script);
        if (failure == 0) {
            QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
            if (const int entryFailure = startupEntryWrite(services_, script))
                reportFailure(services_, entryFailure,
                    startupEntryPath(services_) + QStringLiteral(" : 作成できません"),
                    QStringLiteral("Pop_ver.startup"));
        }
    }
    // The editor opens in every case with the script as its file; after a declined creation the
    // text is empty.
    openEditor_({ text, script, script, false });
}

void VerCommands::desktop()
{
    QStringList arguments;
    // Yes gives the icon the program's arguments, No makes it without them, and Cancel or any
    // other answer returns with nothing made.
    switch (Msg_Box(services_, QStringLiteral("デスクトップにアイコンを作成します。ドキュメント付き/NO/キャンセル"),
        Ui::YesNoCancel, kConfirm)) {
    case Ui::Yes:
        arguments = program_.arguments;
        break;
    case Ui::No:
        break;
    default:
        return;
    }
    const QString icon = Get_DeskTop_Icon(services_);
    if (const int failure = desktopIconCreate(services_, icon, arguments))
        reportFailure(
            services_, failure, icon + QStringLiteral(" : 作成できません"), QStringLiteral("Pop_ver.DeskTop"));
}

bool VerCommands::removeApplication()
{
    const QString script = startupScriptPath(services_);
    const QString entry = startupEntryPath(services_);
    // The question is asked only when the script or the entry exists, and Yes removes both of
    // them.
    if ((QFile::exists(script) || QFile::exists(entry))
        && agreed(services_, QFileInfo(script).fileName() + QStringLiteral("スタートアップファイルを削除します。"))) {
        QFile::remove(script);
        QFile::remove(entry);
    }
    const QString icon = Get_DeskTop_Icon(services_);
    if (QFile::exists(icon)
        && agreed(services_, QFileInfo(icon).fileName() + QStringLiteral("デスクトップファイルを削除します。")))
        QFile::remove(icon);
    // The answer comes from Add_Remove_Programs alone, whatever the user answered above.
    return Add_Remove_Programs(services_, 1);
}

void VerCommands::readme()
{
    const QString readme = readmePath(services_);
    if (readme.isEmpty()) {
        // The message lists every place that was searched, one per line.
        reportFailure(services_,
            { Err::FileNotFound,
                QStringLiteral("説明書 (Readme) が見つかりません。R3817 をインストールし直してください。"),
                readmePlaces(services_).join(u'\n') },
            QStringLiteral("Pop_ver.Readme"));
        return;
    }
    openEditor_({ loaded(services_, readme), QString(), QStringLiteral("プログラム-メモ"), false });
}

void VerCommands::licence()
{
    const QString path = osLicencePath();
    // Without a licence file the editor shows an empty text; the last field keeps the text
    // read-only.
    openEditor_(
        { path.isEmpty() ? QString() : loaded(services_, path), QString(), QStringLiteral("OS使用許諾契約書"), true });
}

void VerCommands::errorLog()
{
    const QString log = errLogPath(services_);
    // A missing log opens nothing; with an empty text, the editor is given the log as its file.
    if (QFile::exists(log))
        openEditor_({ QString(), log, QStringLiteral("ERR LOG"), false });
}

void VerCommands::commandPrompt()
{
    // With waitFlag 0 the call returns as soon as the terminal has started.
    if (!Open_Command_Prompt(services_, 0, QString()))
        msgNotice(services_, QStringLiteral("端末のプログラムが見つかりません"), 3);
}

void VerCommands::supportPage(SupportPage page)
{
    const QString address = supportPageAddress(services_, page);
    if (address.isEmpty()) {
        Msg_Box(services_, QStringLiteral("ダウンロードサーバーが設定されていません (KRV_GS_SERVERS)"), Ui::OkOnly,
            kConfirm);
        return;
    }
    // The address itself is the question, and any answer but No opens it.
    if (Msg_Box(services_, address, Ui::YesNo, QStringLiteral("次のURLを開きます")) != Ui::No)
        Open_Browser(services_, address);
}

bool VerCommands::update()
{
    // Passes the program's own pid along with the release public key and the version to
    // programUpdate.
    return programUpdate(services_,
        { program_.executable, program_.arguments, QCoreApplication::applicationPid(), QByteArray(kReleasePublicKey),
            App_Version() });
}
