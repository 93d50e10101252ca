/*
 * Replaces the running executable with a signed release from download server 0. programUpdate
 * checks that the executable can be written, derives every address and local path with
 * updatePaths, and asks the user before it backs up the executable into save/. fetchManifest then
 * downloads and verifies the manifest, versionRefusal requires a newer version, and fetchProgram
 * downloads and checks the program file. After a last confirmation the script from
 * updateScriptText is written and started with /bin/sh; the script waits for this process to end
 * before it copies. Every refusal after the downloads removes the downloaded files.
 */
#include "info/ProgramUpdate.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileCopy.h"
#include "common/MsgBox.h"
#include "common/Process.h"
#include "common/Versions.h"
#include "common/web/DownloadServer.h"
#include "common/web/Web.h"
#include "info/ReleaseManifest.h"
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

bool agreed(const Services& services, const QString& question)
{
    return Msg_Box(services, question, Ui::YesNo, kConfirm) == Ui::Yes;
}

// A refusal of the update, with what was wrong.
QString refusal(const QString& what, const QString& detail)
{
    return what + kRefused + detail;
}

QString downloadFailure(const QString& address, int error)
{
    return address + QStringLiteral(" : ") + errDescription(error) + QStringLiteral(" (%1)").arg(error);
}

qint64 sizeOf(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() ? file.size() : 0;
}

bool readSmallFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reading one byte past kLargestManifest keeps an oversized file oversized in the bytes, so
    // releaseManifestProblem refuses it by size instead of parsing a truncated copy.
    bytes = file.read(kLargestManifest + 1);
    return file.error() == QFileDevice::NoError;
}

void discardDownload(const UpdatePaths& paths)
{
    QFile::remove(paths.downloaded);
    QFile::remove(paths.manifest);
    QFile::remove(paths.manifestSignature);
}

// Downloads the manifest and its signature afresh (what an earlier run left
// is removed first, so a failed download never brings back an older file)
// and reads the manifest: "" when it is signed with the release key and
// well formed, else the refusal.
QString fetchManifest(const UpdatePaths& paths, const UpdateTarget& target, ReleaseManifest& manifest)
{
    discardDownload(paths);
    QByteArray files[2];
    const QString addresses[2] = { paths.manifestAddress, paths.manifestSignatureAddress };
    const QString locals[2] = { paths.manifest, paths.manifestSignature };
    for (int i = 0; i < 2; ++i) {
        if (const int error = WWW_FILE(addresses[i], locals[i], 0, kLargestManifest); error != 0)
            return refusal(
                QStringLiteral("リリース情報がダウンロードできません！"), downloadFailure(addresses[i], error));
        if (!readSmallFile(locals[i], files[i]))
            return refusal(QStringLiteral("ファイルが読めません！"), locals[i]);
    }
    // The signature is checked over the raw manifest bytes before any of them are parsed, so a
    // manifest that is not signed is never read.
    const QString signatureProblem = releaseSignatureProblem(files[0], files[1], target.publicKeyPem);
    if (!signatureProblem.isEmpty())
        return refusal(QStringLiteral("署名が確かめられません！"), signatureProblem);
    // The manifest must name the executable's file name: for "/opt/app/prog" it must say
    // "program=prog".
    const QString manifestProblem = releaseManifestProblem(files[0], QFileInfo(target.executable).fileName(), manifest);
    if (!manifestProblem.isEmpty())
        return refusal(QStringLiteral("リリース情報が正しくありません！"), manifestProblem);
    // The lower bound is exclusive and the upper one inclusive: 9999 bytes is refused, 10000 is
    // accepted, 268435456 is accepted and 268435457 is refused.
    if (manifest.size <= kSmallestRelease || manifest.size > kLargestRelease)
        return refusal(QStringLiteral("ファイルサイズが変！"), QString::number(manifest.size));
    return {};
}

// Why the offered version does not replace the running one: "" when it is
// newer.
QString versionRefusal(const QString& offered, const QString& running)
{
    // A negative order means older, zero means the same and a positive order means newer. For
    // example, an offer of 1.2.0 against a running 1.3.0 gives the "older" message.
    const int order = versionCompare(offered, running);
    if (order < 0)
        return QStringLiteral("提供されているバージョン %1 は実行中のバージョン %2 より古いので、更新できません")
            .arg(offered, running);
    if (order == 0)
        return QStringLiteral("提供されているバージョン %1 は実行中のバージョン %2 と同じです。更新は必要ありません")
            .arg(offered, running);
    return {};
}

// Downloads the program file, never more than the manifest's size, and
// checks it against the manifest: "" when it is the file described, else
// the refusal.
QString fetchProgram(const UpdatePaths& paths, const ReleaseManifest& manifest)
{
    const QString mismatch = QStringLiteral("ファイルがリリース情報と合いません！");
    // The download is capped at the manifest's size, so a larger file ends as Err::Overflow and is
    // reported as a mismatch rather than as a download error.
    const int error = WWW_FILE(paths.address, paths.downloaded, 0, manifest.size);
    if (error == Err::Overflow)
        return refusal(mismatch, QStringLiteral("リリース情報の %1 バイトより大きいファイルです").arg(manifest.size));
    if (error != 0)
        return refusal(QStringLiteral("ダウンロードできません！"), downloadFailure(paths.address, error));
    const QString fileProblem = releaseFileProblem(paths.downloaded, manifest);
    return fileProblem.isEmpty() ? QString() : refusal(mismatch, fileProblem);
}

bool writeScript(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner-only read, write and execute. QSaveFile puts the script in place only at commit, so a
    // short write leaves no partial script behind.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

UpdatePaths updatePaths(const QString& executable, const QString& server)
{
    const QFileInfo program(executable);
    // The trailing slash lets the names be appended directly. For example, "/opt/app/prog" with
    // server "S/" gives the address "S/exe/update/prog", the download "/opt/app/update/prog" and
    // the script "/opt/app/update/prog_update.sh"; with no server, all three addresses stay empty.
    const QString folder = program.absolutePath() + u'/';
    const QString base = program.fileName();
    UpdatePaths paths;
    if (!server.isEmpty()) {
        paths.address = server + QStringLiteral("exe/update/") + base;
        paths.manifestAddress = paths.address + QStringLiteral(".manifest");
        paths.manifestSignatureAddress = paths.manifestAddress + QStringLiteral(".sig");
    }
    paths.updateFolder = folder + QStringLiteral("update/");
    paths.saveFolder = folder + QStringLiteral("save/");
    paths.downloaded = paths.updateFolder + base;
    paths.manifest = paths.downloaded + QStringLiteral(".manifest");
    paths.manifestSignature = paths.manifest + QStringLiteral(".sig");
    paths.script = paths.updateFolder + base + QStringLiteral("_update.sh");
    return paths;
}

bool programUpdatePossible(const QString& executable)
{
    const QFileInfo program(executable);
    // The folder must be writable as well as the file, because the script creates the ".new" copy
    // in that folder and renames it over the executable.
    return program.isFile() && program.isWritable() && QFileInfo(program.absolutePath()).isWritable();
}

QString updateScriptText(const UpdatePaths& paths, const UpdateTarget& target)
{
    const QFileInfo program(target.executable);
    const QString name = shellQuote(program.fileName());
    const QString beside = shellQuote(program.fileName() + QStringLiteral(".new"));
    const QString start = shellCommand(program.absoluteFilePath(), target.arguments);
    // The script polls with kill -0 every 0.2 s until the process is gone. It then copies to
    // ".new" and renames with mv -f, so the executable is swapped in one rename. If either step
    // fails it removes ".new" and still starts the old executable with exec.
    return QStringLiteral("#!/bin/sh\n"
                          "echo '現在実行中のアプリケーションの終了を待っています。'\n"
                          "while kill -0 %1 2>/dev/null; do sleep 0.2; done\n"
                          "cd %2 || exit 1\n"
                          "if ! { cp %3 %4 && mv -f %4 %5; }; then rm -f %4; echo '更新できませんでした' >&2; fi\n"
                          "exec %6\n")
        .arg(QString::number(target.processId), shellQuote(program.absolutePath()), shellQuote(paths.downloaded),
            beside, name, start);
}

bool programUpdate(const Services& services, const UpdateTarget& target)
{
    if (!programUpdatePossible(target.executable)) {
        Msg_Box(services, kUpdateThroughPackages, Ui::OkOnly, kConfirm);
        return false;
    }
    const UpdatePaths paths = updatePaths(target.executable, Download_Server(0));
    if (paths.address.isEmpty()) {
        Msg_Box(services,
            refusal(
                QStringLiteral("ダウンロードサーバーが設定されていません (KRV_GS_SERVERS) ！"), QStringLiteral("0")),
            Ui::YesNo, kConfirm);
        return false;
    }
    // Both folders are created before the first question, because the backup and the downloads
    // write into them.
    QDir().mkpath(paths.updateFolder);
    QDir().mkpath(paths.saveFolder);
    if (!agreed(services, QStringLiteral("アプリケーションを更新ダウンロードします。\n") + paths.address))
        return false;
    // The running executable goes into save/ before anything is downloaded.
    File_cpy_Newer(services, target.executable, paths.saveFolder);

    ReleaseManifest manifest;
    QString refused = fetchManifest(paths, target, manifest);
    if (refused.isEmpty()) {
        // An older or the same version is no update, however well it is signed.
        if (const QString notNewer = versionRefusal(manifest.version, target.version); !notNewer.isEmpty()) {
            // The verified manifest and signature are removed too, so the next run starts with
            // neither of them.
            discardDownload(paths);
            Msg_Box(services, notNewer, Ui::OkOnly, kConfirm);
            return false;
        }
        refused = fetchProgram(paths, manifest);
    }
    if (!refused.isEmpty()) {
        discardDownload(paths);
        Msg_Box(services, refused, Ui::YesNo, kConfirm); // the answer is not used
        return false;
    }
    if (!agreed(services,
            QStringLiteral(
                "更新しますか？\n今のバージョン　%1\n新バージョン　%2\n今のファイルサイズ　%3\n新ファイルサイズ　%4")
                .arg(target.version, manifest.version)
                .arg(sizeOf(target.executable))
                .arg(manifest.size)))
        return false;

    // cp in the script gives the ".new" file the download's mode, so the download takes on the
    // executable's permissions, including its execute bits, first.
    QFile::setPermissions(paths.downloaded, QFile::permissions(target.executable));
    if (!writeScript(paths.script, updateScriptText(paths, target))) {
        reportFailure(services, Err::PathFileAccess, paths.script + QStringLiteral(" : 作成できません"), kProcedure);
        return false;
    }
    if (!agreed(services, QStringLiteral("アプリケーションを更新、再起動します。")))
        return false;
    // Returning true once the script has started tells the caller to end the program, which is
    // what the script waits for.
    const ProgramRun run = Run_Program(services, QStringLiteral("/bin/sh"), { paths.script }, false);
    if (!run.started) {
        reportFailure(services,
            { Err::FileNotFound, QStringLiteral("更新を始められませんでした。もう一度実行してください。"),
                paths.script + QStringLiteral(" : ") + run.failure },
            kProcedure);
        return false;
    }
    return true;
}
