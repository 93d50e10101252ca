/*
 * Tests the Ghostscript setup paths: fetching an installer script from two configured servers and
 * checking it against a SHA-256 digest before running it, installing the ghostscript package
 * through pkcon or pkexec apt-get, setting up the output printer, remembering a chosen gs path,
 * and listing the download choices. The fixture gives each test its own root folder and a PATH
 * holding only the programs it writes. A scripted process runner records commands instead of
 * running them, and a scripted UI records messages and gives answers. Servers and digests reach
 * the code under test only through environment variables, so serve() must be called before
 * gsRunInstaller for a download to be possible.
 */
#include "convert/setup/GsSetup.h"
#include "convert/setup/GsDownload.h"
#include "convert/setup/GsInstall.h"
#include "convert/setup/OutputPrinterSetup.h"

#include "common/Process.h"
#include "platform/testing/ScriptedProcesses.h"
#include "support/LoopbackHttp.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// Used as the file name on the servers, as the key in KRV_GS_INSTALLERS and as the name of the
// downloaded and run file.
const QString kInstaller = QStringLiteral("gs-setup.sh");

QByteArray sha256Hex(const QByteArray& bytes)
{
    // Lower-case hex is the form serve() writes; the choices test shows that an upper-cased digest
    // is accepted as well.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A root folder of the test's own, a PATH holding only the programs a test
// puts there, and a process runner that runs nothing.
class GsSetupTest : public TestServices {
protected:
    GsSetupTest()
    {
        // The download folder and GS/GS.TXT are found under this root in the tests below.
        // Unsetting both download variables makes every test start with no download offered.
        env.set("KRV_ROOT", QFile::encodeName(path(QStringLiteral("root"))));
        env.set("PATH", QFile::encodeName(path(QStringLiteral("bin"))));
        env.unset("KRV_GS_SERVERS");
        env.unset("KRV_GS_INSTALLERS");
        // Any command the code under test starts is recorded in scripted.calls and answered from
        // scripted.answers instead of being run.
        services.processes = &scripted;
    }

    void putProgram(const QString& name) const
    {
        // The program is only ever found on PATH, never run, so a shebang line is enough content;
        // owner read and execute make it count as a program.
        const QString program = writeFile(QStringLiteral("bin/") + name, "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    }

    // Server 0 and server 1 with the installer's content each gives, and
    // the digest the settings expect.
    void serve(const QByteArray& atServer0, const QByteArray& atServer1, const QByteArray& expected)
    {
        // A null array, not merely an empty one, means the server has no such file: that server is
        // then given no answer for the installer's path.
        if (!atServer0.isNull())
            server0.answers["/exe/" + kInstaller.toUtf8()] = httpAnswer("200 OK", atServer0);
        if (!atServer1.isNull())
            server1.answers["/exe/" + kInstaller.toUtf8()] = httpAnswer("200 OK", atServer1);
        // Server 0's URL has no path and server 1's ends in a slash, so both forms must lead to
        // the same exe/ path.
        env.set("KRV_GS_SERVERS", (server0.url({}) + u' ' + server1.url(QStringLiteral("/"))).toUtf8());
        // The digest is taken from expected, not from what either server gives, which is how a
        // test makes one server's content fail the check.
        env.set("KRV_GS_INSTALLERS", kInstaller.toUtf8() + '=' + sha256Hex(expected));
    }

    // Only the text of each shown message, in order; kinds and details are left out.
    QStringList texts() const
    {
        QStringList all;
        for (const ScriptedUi::Shown& shown : ui.shown)
            all << shown.text;
        return all;
    }

    SetupStatus recordStatus()
    {
        // The lambda captures this, so the callback must not outlive the fixture.
        return [this](const QString& text) { statuses << text; };
    }

    ScopedEnv env;
    ScriptedProcesses scripted;
    LoopbackHttp server0;
    LoopbackHttp server1;
    QStringList statuses;
};

TEST_F(GsSetupTest, AWrongInstallerOnServerZeroIsDeletedAndServerOnesRunsFromAPrivateFolder)
{
    const QByteArray good = "#!/bin/sh\necho installing\n";
    serve("#!/bin/sh\necho tampered\n", good, good);
    ui.answers = { Ui::Yes };
    QByteArray ranContent;
    QFile::Permissions ranFolderPermissions;
    // This runs while the scripted call is made, the only time the private copy exists, since it
    // is gone afterwards; content and folder permissions are captured then.
    scripted.whileRunning = [&](const ScriptedProcesses::Call& call) {
        ranContent = readFile(call.command.first());
        ranFolderPermissions = QFileInfo(QFileInfo(call.command.first()).path()).permissions();
    };

    gsRunInstaller(services, kInstaller, recordStatus());

    EXPECT_EQ(texts(),
        (QStringList { QStringLiteral("ファイルをダウンロードします。"),
            kInstaller + QStringLiteral("ファイルの内容が違います") }));
    EXPECT_EQ(statuses, QStringList { QStringLiteral(" GS ダウンロード...") + kInstaller });
    ASSERT_EQ(scripted.calls.size(), 1);
    const QString ran = scripted.calls.at(0).command.first();
    EXPECT_EQ(QFileInfo(ran).fileName(), kInstaller);
    // downloadFolder() ends in a slash, so one is added before comparing.
    EXPECT_NE(QFileInfo(ran).path() + u'/', downloadFolder());
    EXPECT_EQ(ranContent, good);
    EXPECT_FALSE(ranFolderPermissions & (QFile::WriteGroup | QFile::WriteOther));
    EXPECT_FALSE(QFile::exists(ran)) << "the private copy goes with its folder";
    EXPECT_EQ(readFile(downloadFolder() + kInstaller), good);
}

TEST_F(GsSetupTest, WithoutAMatchingInstallerNothingRunsAndTheUserIsSentToTheServer)
{
    const QByteArray good = "#!/bin/sh\necho installing\n";
    serve("#!/bin/sh\necho tampered\n", QByteArray(), good); // server 1 has no such file
    // A stale file with the wrong content; it is expected to be gone at the end, so a leftover
    // that fails the digest is not kept.
    writeFile(QStringLiteral("root/DOWNLOAD/") + kInstaller, "left from before");
    ui.answers = { Ui::Yes };

    gsRunInstaller(services, kInstaller, recordStatus());

    const QString mismatch = kInstaller + QStringLiteral("ファイルの内容が違います");
    const QStringList shown = texts();
    // The first of the five messages, the download notice checked in the test above, is not
    // compared here.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown.mid(1, 3),
        (QStringList {
            mismatch, mismatch, QStringLiteral("手動でダウンロード＞セットアップしてください。") + kInstaller }));
    EXPECT_TRUE(shown.at(4).startsWith(kInstaller + QStringLiteral(" ファイルがダウンロードされていません！")));
    EXPECT_TRUE(shown.at(4).contains(server1.url(QStringLiteral("/exe/")) + kInstaller)) << "says why";
    EXPECT_EQ(desktop.opened, QStringList { server1.url(QStringLiteral("/exe/")) + kInstaller });
    EXPECT_TRUE(scripted.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(downloadFolder() + kInstaller));
}

TEST_F(GsSetupTest, ThePackageGoesThroughPackageKitElsePkexecAptGet)
{
    struct Case {
        const char* name;
        QStringList programs; // what PATH holds
        ProgramRun run;
        QStringList command; // the program's name and its arguments; empty: nothing runs
        QString told; // the start of the message after the question; empty: none
    };
    const QStringList install = { QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("ghostscript") };
    const QList<Case> cases = {
        { "PackageKit", { QStringLiteral("pkcon"), QStringLiteral("pkexec") }, ScriptedProcesses::ended(0),
            QStringList { QStringLiteral("pkcon") } + install, {} },
        { "no PackageKit", { QStringLiteral("pkexec") }, ScriptedProcesses::ended(0),
            QStringList { QStringLiteral("pkexec"), QStringLiteral("apt-get") } + install, {} },
        { "a failed install says why", { QStringLiteral("pkexec") },
            ScriptedProcesses::ended(100, {}, "E: Unable to locate package ghostscript"),
            QStringList { QStringLiteral("pkexec"), QStringLiteral("apt-get") } + install,
            QStringLiteral("ghostscript のインストールに失敗しました : E: Unable to locate package ghostscript") },
        { "neither", {}, ScriptedProcesses::ended(0), {}, QStringLiteral("pkcon も pkexec も見つかりません。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // PATH is emptied and refilled each pass, and calls, answers and shown messages are reset,
        // so each case sees only its own programs and counts.
        QDir(path(QStringLiteral("bin"))).removeRecursively();
        for (const QString& program : c.programs)
            putProgram(program);
        scripted.calls.clear();
        scripted.answers = { c.run };
        ui.shown.clear();
        ui.answers = { Ui::Yes };

        gsRunInstaller(services, gsPackage(), recordStatus());

        if (c.command.isEmpty()) {
            EXPECT_TRUE(scripted.calls.isEmpty());
        } else {
            ASSERT_EQ(scripted.calls.size(), 1);
            QStringList command = scripted.calls.at(0).command;
            // The code runs the program by its full path on PATH, so only the file name is
            // compared with the case.
            command.first() = QFileInfo(command.first()).fileName();
            EXPECT_EQ(command, c.command);
        }
        // One message, the question, when nothing is told; two when a failure or a not-found
        // message follows it.
        ASSERT_EQ(ui.shown.size(), c.told.isEmpty() ? 1 : 2);
        EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("ghostscript パッケージをインストールします。"));
        if (!c.told.isEmpty()) {
            EXPECT_TRUE(ui.shown.at(1).text.startsWith(c.told)) << ui.shown.at(1).text.toStdString();
        }
    }
}

TEST_F(GsSetupTest, AFoundGhostscriptIsOnlySaidToBeSetUp)
{
    // Depends on the machine having /usr/bin/gs; with it found, nothing is installed even though
    // pkcon is on PATH.
    ASSERT_TRUE(QFileInfo(QStringLiteral("/usr/bin/gs")).isFile());
    putProgram(QStringLiteral("pkcon"));
    Gs_Install(services, gsPackage(), recordStatus());
    EXPECT_EQ(texts(), QStringList { QStringLiteral("設定済み") });
    EXPECT_TRUE(scripted.calls.isEmpty());
}

TEST_F(GsSetupTest, TheOutputPrinterIsSetUpUnlessItsQueueExists)
{
    putProgram(QStringLiteral("pkexec"));
    // A queue that is not the output printer must not stop the setup.
    printers.queues = { { QStringLiteral("Office"), {}, QStringLiteral("ipp://office/") } };
    outputPrinterSetup(services, recordStatus());
    ASSERT_EQ(scripted.calls.size(), 1);
    const QStringList command = scripted.calls.at(0).command;
    EXPECT_EQ(command.first(), path(QStringLiteral("bin/pkexec")));
    EXPECT_TRUE(command.value(1).endsWith(QStringLiteral("/scripts/install-printer")));
    EXPECT_TRUE(QFileInfo(command.value(1)).isFile());
    // The queue is set up as R3817 and the running program's path is passed to the script.
    EXPECT_EQ(command.mid(2), (QStringList { QStringLiteral("R3817"), QCoreApplication::applicationFilePath() }));
    EXPECT_TRUE(ui.shown.isEmpty());

    scripted.calls.clear();
    // The name PDF differs from R3817, so it is this queue's r3817: address, not its name, that
    // makes the setup skip.
    printers.queues << Printers::Printer { QStringLiteral("PDF"), {}, QStringLiteral("r3817:/usr/bin/R3817") };
    outputPrinterSetup(services, recordStatus());
    EXPECT_TRUE(scripted.calls.isEmpty());
}

// A refused authentication is told in Japanese; pkexec's words are behind
// the details.
TEST_F(GsSetupTest, AFailedOutputPrinterSetUpIsTold)
{
    putProgram(QStringLiteral("pkexec"));
    // Exit code 127 with pkexec's refusal on its error output.
    scripted.answers
        = { ScriptedProcesses::ended(127, {}, "Error executing command as another user: Not authorized\n") };
    outputPrinterSetup(services, recordStatus());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("failure"));
    EXPECT_EQ(ui.shown.at(0).text,
        QStringLiteral("出力プリンタを設定できませんでした。管理者として認証してから、もう一度実行してください。"));
    EXPECT_TRUE(ui.shown.at(0).details.contains(QStringLiteral("Not authorized")))
        << ui.shown.at(0).details.toStdString();
}

TEST_F(GsSetupTest, ClosingRemembersAnExistingPathOnly)
{
    const QString gs = writeFile(QStringLiteral("my gs/gs"), "#!/bin/sh\n");
    gsRemember(services, gs);
    EXPECT_EQ(readFile(path(QStringLiteral("root/GS/GS.TXT"))), QFile::encodeName(gs));

    gsRemember(services, path(QStringLiteral("nowhere/gs")));
    // An empty path shows nothing, so the only message is the one for the missing path, and GS.TXT
    // keeps the first path.
    gsRemember(services, {});
    EXPECT_EQ(
        texts(), QStringList { QStringLiteral("ファイルが見つかりません:") + path(QStringLiteral("nowhere/gs")) });
    EXPECT_EQ(readFile(path(QStringLiteral("root/GS/GS.TXT"))), QFile::encodeName(gs));
}

TEST_F(GsSetupTest, DownloadsAreOfferedOnlyWithAServerAndADigest)
{
    EXPECT_EQ(gsInstallerChoices(), QStringList { QStringLiteral("ghostscript") });
    // no-digest.sh has no digest and is dropped; gs-b.sh's digest is upper-cased and still
    // accepted.
    env.set("KRV_GS_INSTALLERS", "gs-a.sh=" + sha256Hex("a") + " no-digest.sh gs-b.sh=" + sha256Hex("b").toUpper());
    EXPECT_EQ(gsInstallerChoices(), QStringList { QStringLiteral("ghostscript") }) << "no server";
    env.set("KRV_GS_SERVERS", "downloads.example/gs");
    EXPECT_EQ(gsInstallerChoices(),
        (QStringList { QStringLiteral("ghostscript"), QStringLiteral("gs-a.sh"), QStringLiteral("gs-b.sh") }));
    EXPECT_EQ(Download_Server(0), QStringLiteral("https://downloads.example/gs/"));
    EXPECT_EQ(Download_Server(1), QString());
}

} // namespace
