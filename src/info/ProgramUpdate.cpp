#include "info/ProgramUpdate.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileCopy.h"
#include "common/FileStamp.h"
#include "common/MsgBox.h"
#include "common/Process.h"
#include "common/web/DownloadServer.h"
#include "common/web/Web.h"
#include "info/ReleaseSignature.h"
#include "info/ShellScript.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kRefused = QStringLiteral("ですので、更新できません = ");
const QString kProcedure = QStringLiteral("Pop_ver.Command2");

bool agreed(const QString& question)
{
    return Msg_Box(question, Ui::YesNo, kConfirm) == Ui::Yes;
}

// The refusal of a download, with what was wrong: the answer is not used.
void refuse(const QString& what, const QString& detail)
{
    Msg_Box(what + kRefused + detail, Ui::YesNo, kConfirm);
}

qint64 sizeOf(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() ? file.size() : 0;
}

void discardDownload(const UpdatePaths& paths)
{
    QFile::remove(paths.downloaded);
    QFile::remove(paths.signature);
}

// The release and its signature, fresh: what an earlier run left is removed
// first, so a failed download never brings back an older file.
void download(const UpdatePaths& paths)
{
    discardDownload(paths);
    WWW_FILE(paths.address, paths.downloaded);
    WWW_FILE(paths.signatureAddress, paths.signature);
}

bool writeScript(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

UpdatePaths Update_Paths(const QString& executable, const QString& server)
{
    const QFileInfo program(executable);
    const QString folder = program.absolutePath() + u'/';
    const QString base = program.fileName();
    UpdatePaths paths;
    if (!server.isEmpty()) {
        paths.address = server + QStringLiteral("exe/update/") + base;
        paths.signatureAddress = paths.address + QStringLiteral(".sig");
    }
    paths.updateFolder = folder + QStringLiteral("update/");
    paths.saveFolder = folder + QStringLiteral("save/");
    paths.downloaded = paths.updateFolder + base;
    paths.signature = paths.downloaded + QStringLiteral(".sig");
    paths.script = paths.updateFolder + base + QStringLiteral("_update.sh");
    return paths;
}

bool Program_Update_Possible(const QString& executable)
{
    const QFileInfo program(executable);
    return program.isFile() && program.isWritable() && QFileInfo(program.absolutePath()).isWritable();
}

QString Update_Script_Text(const UpdatePaths& paths, const UpdateTarget& target)
{
    const QFileInfo program(target.executable);
    const QString name = Shell_Quote(program.fileName());
    const QString beside = Shell_Quote(program.fileName() + QStringLiteral(".new"));
    const QString start = Shell_Command(program.absoluteFilePath(), target.arguments);
    return QStringLiteral("#!/bin/sh\n"
                          "echo '現在実行中のアプリケーションの終了を待っています。'\n"
                          "while kill -0 %1 2>/dev/null; do sleep 0.2; done\n"
                          "cd %2 || exit 1\n"
                          "if ! { cp %3 %4 && mv -f %4 %5; }; then rm -f %4; echo '更新できませんでした' >&2; fi\n"
                          "exec %6\n")
        .arg(QString::number(target.processId), Shell_Quote(program.absolutePath()), Shell_Quote(paths.downloaded),
            beside, name, start);
}

bool Program_Update(const UpdateTarget& target)
{
    if (!Program_Update_Possible(target.executable)) {
        Msg_Box(kUpdateThroughPackages, Ui::OkOnly, kConfirm);
        return false;
    }
    const UpdatePaths paths = Update_Paths(target.executable, Download_Server(0));
    if (paths.address.isEmpty()) {
        refuse(QStringLiteral("ダウンロードサーバーが設定されていません (KRV_GS_SERVERS) ！"), QStringLiteral("0"));
        return false;
    }
    QDir().mkpath(paths.updateFolder);
    QDir().mkpath(paths.saveFolder);
    if (!agreed(QStringLiteral("アプリケーションを更新ダウンロードします。\n") + paths.address))
        return false;
    File_cpy_Newer(target.executable, paths.saveFolder);

    download(paths);
    const qint64 size = sizeOf(paths.downloaded);
    if (size <= kSmallestRelease) {
        refuse(QStringLiteral("ファイルサイズが変！"), QString::number(size));
        discardDownload(paths);
        return false;
    }
    const QString signatureProblem = Release_Signature_Problem(paths.downloaded, paths.signature, target.publicKeyPem);
    if (!signatureProblem.isEmpty()) {
        refuse(QStringLiteral("署名が確かめられません！"), signatureProblem);
        discardDownload(paths);
        return false;
    }
    if (!agreed(QStringLiteral("更新しますか？\n今のファイルサイズ　%1\n新ファイルサイズ　%2")
                    .arg(sizeOf(target.executable))
                    .arg(size)))
        return false;

    const QString runningDigest = File_Sha256(target.executable);
    const QString newDigest = File_Sha256(paths.downloaded);
    if (runningDigest.isEmpty() || newDigest.isEmpty()) {
        refuse(
            QStringLiteral("ファイルが読めません！"), runningDigest.isEmpty() ? target.executable : paths.downloaded);
        return false;
    }
    if (runningDigest == newDigest) {
        Msg_Box(QStringLiteral("更新は必要ありません"), Ui::OkOnly, kConfirm);
        return false;
    }

    QFile::setPermissions(paths.downloaded, QFile::permissions(target.executable));
    if (!writeScript(paths.script, Update_Script_Text(paths, target))) {
        Report_Failure(Err::PathFileAccess, paths.script + QStringLiteral(" : 作成できません"), kProcedure);
        return false;
    }
    if (!agreed(QStringLiteral("アプリケーションを更新、再起動します。")))
        return false;
    const ProgramRun run = Run_Program(QStringLiteral("/bin/sh"), { paths.script }, false);
    if (!run.started) {
        Report_Failure(Err::FileNotFound, paths.script + QStringLiteral(" : ") + run.failure, kProcedure);
        return false;
    }
    return true;
}
