/*
 * Tests starting external programs. Run_Program is covered with and without waiting, along with
 * standard input, crashes, large output, time limits, private temporary folders and hidden
 * variables. Shell_run and Shell_run_Arg are checked for how they split command lines and for how
 * they report failures with passwords masked. The installed process runner, commandText and
 * Search_path's lookup order are tested as well. Many tests start /bin/sh with a script, so the
 * child's behaviour is under the test's control, and failure reports are read back from the error
 * logs.
 */
#include "common/Process.h"
#include "common/Shell.h"

#include "common/ErrorReport.h"
#include "common/Wait.h"
#include "platform/CodePage932.h"
#include "platform/testing/ScriptedProcesses.h"
#include "support/RecordingProgram.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

const QString kSh = QStringLiteral("/bin/sh");

class ProcessTest : public TestServices {
protected:
    // The last-error log is read as code page 932 and decoded before it is compared with Japanese
    // text.
    QString lastReport() const { return Cp932::decode(readFile(errLastLogPath(services))); }
};

// Polls in wait slices, up to the number waitSecSlices(20) gives, and stops as soon as the file
// exists. The final exists check gives the answer once the slices run out.
bool appears(const QString& path)
{
    for (int slices = waitSecSlices(20); slices > 0 && !QFile::exists(path); --slices)
        waitSlice();
    return QFile::exists(path);
}

} // namespace

TEST_F(ProcessTest, WaitedRunGivesExitCodeAndOutput)
{
    // Standard output and standard error are captured separately. A nonzero exit code alone makes
    // succeeded() false, even though the run finished without crashing.
    const ProgramRun run
        = Run_Program(services, kSh, { QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2; exit 3") });
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.finished);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.standardOutput, QByteArray("out\n"));
    EXPECT_EQ(run.standardError, QByteArray("err\n"));
    EXPECT_FALSE(run.succeeded());

    EXPECT_TRUE(Run_Program(services, QStringLiteral("true"), {}).succeeded());
}

TEST_F(ProcessTest, StandardInputHoldsWhatTheConditionsGiveElseNothing)
{
    RunConditions conditions;
    conditions.standardInput = "first line\nsecond\n";
    const QStringList countLines = { QStringLiteral("-c"), QStringLiteral("wc -l") };
    // The script reads two lines and prints them in reverse order, which shows the whole input
    // reached the child intact.
    const ProgramRun fed = Run_Program(
        services, kSh, { QStringLiteral("-c"), QStringLiteral("read a; read b; echo \"$b|$a\"") }, conditions);
    EXPECT_TRUE(fed.succeeded());
    EXPECT_EQ(fed.standardOutput, QByteArray("second|first line\n"));
    // Without standardInput the child gets an empty input, so wc -l counts 0 lines rather than
    // blocking.
    EXPECT_EQ(Run_Program(services, kSh, countLines).standardOutput.trimmed(), QByteArray("0"));
}

TEST_F(ProcessTest, ChildEndedBySignalIsACrash)
{
    // The shell ends itself with SIGKILL, so the run counts as a crash rather than producing an
    // exit code.
    const ProgramRun run = Run_Program(services, kSh, { QStringLiteral("-c"), QStringLiteral("kill -9 $$") });
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(run.crashed);
    EXPECT_FALSE(run.succeeded());
}

TEST_F(ProcessTest, LargeOutputDoesNotStallTheChild)
{
    // More than a pipe holds, so the wait must keep reading.
    const ProgramRun run
        = Run_Program(services, kSh, { QStringLiteral("-c"), QStringLiteral("head -c 300000 /dev/zero") });
    EXPECT_TRUE(run.succeeded());
    EXPECT_EQ(run.standardOutput.size(), 300000);
}

TEST_F(ProcessTest, EventsRunWhileAProgramIsWaitedFor)
{
    bool ran = false;
    // The zero-delay timer can fire only if the event loop runs during the wait. ran is therefore
    // true only when Run_Program keeps processing events while the child sleeps.
    QTimer::singleShot(0, [&ran] { ran = true; });
    const ProgramRun run = Run_Program(services, kSh, { QStringLiteral("-c"), QStringLiteral("sleep 0.3") });
    EXPECT_TRUE(run.succeeded());
    EXPECT_TRUE(ran);
}

TEST_F(ProcessTest, UnwaitedRunReturnsWhileTheChildGoesOn)
{
    const QString marker = path("done.txt");
    // marker reaches the script as $0 through the extra argument, and false asks not to wait. The
    // marker is missing right after the call and appears later.
    const ProgramRun run = Run_Program(
        services, kSh, { QStringLiteral("-c"), QStringLiteral("sleep 0.3; echo done > \"$0\""), marker }, false);
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.finished);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(appears(marker));
}

TEST_F(ProcessTest, MissingProgramDoesNotStart)
{
    for (bool wait : { true, false }) {
        // Both the waited and the unwaited start must report a failure text for a path that does
        // not exist.
        const ProgramRun run = Run_Program(services, path("no-such-program"), {}, wait);
        EXPECT_FALSE(run.started) << wait;
        EXPECT_FALSE(run.failure.isEmpty()) << wait;
    }
}

TEST_F(ProcessTest, TimeLimitStopsTheProgram)
{
    struct Case {
        const char* name;
        QString script;
        bool stopped;
    };
    // Every script runs under a one-second limit. stoppedForTime and a false succeeded() are
    // expected to go together.
    const Case cases[] = {
        { "ends on SIGTERM", QStringLiteral("exec sleep 60"), true },
        // An ignored signal stays ignored across exec: only SIGKILL ends it.
        { "ignores SIGTERM", QStringLiteral("trap '' TERM; exec sleep 60"), true },
        { "ends in time", QStringLiteral("exit 0"), false },
    };
    RunConditions conditions;
    conditions.timeLimitSeconds = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Run_Program(services, kSh, { QStringLiteral("-c"), c.script }, conditions);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.stoppedForTime, c.stopped);
        EXPECT_EQ(run.succeeded(), !c.stopped);
    }
}

TEST_F(ProcessTest, AProgramMayBeLeftRunningPastItsLimit)
{
    RunConditions conditions;
    conditions.timeLimitSeconds = 1;
    // With leftRunningPastLimit, a program that ends in time is still read out in full. One that
    // outlives the limit is left running, and its run reports it neither as finished nor as
    // stopped.
    conditions.leftRunningPastLimit = true;

    const ProgramRun quick = Run_Program(
        services, kSh, { QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2; exit 3") }, conditions);
    EXPECT_TRUE(quick.finished);
    EXPECT_EQ(quick.exitCode, 3);
    EXPECT_EQ(quick.standardOutput, QByteArray("out\n"));
    EXPECT_EQ(quick.standardError, QByteArray("err\n"));

    const QString marker = path("done.txt");
    const ProgramRun staying = Run_Program(
        services, kSh, { QStringLiteral("-c"), QStringLiteral("sleep 2; echo done > \"$0\""), marker }, conditions);
    EXPECT_TRUE(staying.started);
    EXPECT_FALSE(staying.finished);
    EXPECT_FALSE(staying.stoppedForTime);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(appears(marker));
}

TEST_F(ProcessTest, PrivateTemporaryFolderIsTheProgramsOwnAndGoesAfterwards)
{
    RunConditions conditions;
    conditions.privateTemporaryFolder = true;
    // The script prints TMPDIR, TEMP and TMP, then the folder's mode, and leaves a file behind, so
    // the removal afterwards faces a folder that is not empty.
    const ProgramRun run = Run_Program(services, kSh,
        { QStringLiteral("-c"),
            QStringLiteral("printf '%s\n' \"$TMPDIR\" \"$TEMP\" \"$TMP\"; stat -c %a \"$TMPDIR\"; "
                           "touch \"$TMPDIR/left-behind\"") },
        conditions);
    ASSERT_TRUE(run.succeeded()) << run.standardError.toStdString();
    const QStringList lines = QString::fromLocal8Bit(run.standardOutput).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const QString folder = lines[0];
    // All three variables name the same folder. It is not the system temporary folder, has mode
    // 700, and no longer exists after the run.
    EXPECT_EQ(lines.mid(1, 2), QStringList({ folder, folder }));
    EXPECT_NE(QDir(folder), QDir(QDir::tempPath()));
    EXPECT_EQ(lines[3], QStringLiteral("700"));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(ProcessTest, PrivateFoldersOfKilledRunsAreRemovedByTheNextRun)
{
    ScopedEnv env;
    // TMPDIR is redirected into the test folder, so the folders planted below sit where this
    // process's temporary path points.
    env.set("TMPDIR", QFile::encodeName(path(QStringLiteral("tmp"))));
    QProcess probe; // a process number that has ended
    probe.start(kSh, { QStringLiteral("-c"), QStringLiteral("exit 0") });
    ASSERT_TRUE(probe.waitForStarted());
    // The id is read while the process is running, before waitForFinished reaps it.
    const QString gone = QString::number(probe.processId());
    ASSERT_TRUE(probe.waitForFinished());
    // Folders named r3817-tmp-<pid>-<suffix> are planted: one for the ended process, which the
    // next run is expected to remove, and one for this process, which must stay.
    const QString killed = writeFile(QStringLiteral("tmp/r3817-tmp-") + gone + QStringLiteral("-abc/job.tmp"), "x");
    const QString running
        = writeFile(QStringLiteral("tmp/r3817-tmp-%1-abc/job.tmp").arg(QCoreApplication::applicationPid()), "x");
    // A link planted under such a name: what it leads to stays.
    const QString elsewhere = writeFile(QStringLiteral("elsewhere/keep"), "x");
    QFile::link(
        path(QStringLiteral("elsewhere")), path(QStringLiteral("tmp/r3817-tmp-") + gone + QStringLiteral("-lnk")));

    RunConditions conditions;
    conditions.privateTemporaryFolder = true;
    // A run that asks for a private temporary folder is what triggers the sweep.
    ASSERT_TRUE(Run_Program(services, kSh, { QStringLiteral("-c"), QStringLiteral("exit 0") }, conditions).succeeded());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(killed).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}

TEST_F(ProcessTest, HiddenVariablesDoNotReachTheProgram)
{
    ScopedEnv env;
    env.set("R3817_TEST_VARIABLE", "inherited");
    // ${VAR-none} prints none only when the variable is unset, so an empty value would still show
    // up as set.
    const QStringList arguments = { QStringLiteral("-c"), QStringLiteral("printf %s \"${R3817_TEST_VARIABLE-none}\"") };
    RunConditions hiding;
    hiding.hiddenVariables = { QStringLiteral("R3817_TEST_VARIABLE") };
    EXPECT_EQ(Run_Program(services, kSh, arguments, hiding).standardOutput, QByteArray("none"));
    EXPECT_EQ(Run_Program(services, kSh, arguments, RunConditions {}).standardOutput, QByteArray("inherited"));
}

TEST_F(ProcessTest, ShellRunKeepsAQuotedGroupAsOneWordAndPassesEveryWord)
{
    const RecordingProgram argv(path("r3817-argv"));

    // Quoted groups keep their inner blanks, and runs of blanks between words collapse. An empty
    // "" yields no word, and quotes inside a word are removed, so x"y z" arrives as xy z. The call
    // answers 1.
    EXPECT_EQ(Shell_run(services, QStringLiteral("r3817-argv \"a b  c\" plain  \"\" x\"y z\""), 1, 1), 1);
    EXPECT_EQ(
        argv.arguments(), (QStringList { QStringLiteral("a b  c"), QStringLiteral("plain"), QStringLiteral("xy z") }));

    QStringList thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen << QString::number(i);
    // All thirteen words must arrive, in order.
    EXPECT_EQ(Shell_run(services, QStringLiteral("r3817-argv ") + thirteen.join(u' '), 1, 1), 1);
    EXPECT_EQ(argv.arguments(), thirteen);
    // A successful start shows nothing on the UI.
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(ProcessTest, ShellRunWithoutWaitAnswersZero)
{
    const RecordingProgram argv(path("r3817-argv"));
    // With wait set to 0 the call answers 0 at once. waitForRun confirms that the program still
    // ran afterwards.
    EXPECT_EQ(Shell_run(services, QStringLiteral("r3817-argv late"), 1, 0), 0);
    ASSERT_TRUE(argv.waitForRun());
}

TEST_F(ProcessTest, ShellRunArgPassesTheArgumentAsOneWord)
{
    const RecordingProgram argv(path("r3817-argv"));
    // A path holding a blank arrives as a single, unsplit argument.
    EXPECT_EQ(Shell_run_Arg(services, argv.path(), QStringLiteral("/tmp/my report.pdf"), 1, 1), 1);
    EXPECT_EQ(argv.arguments(), QStringList { QStringLiteral("/tmp/my report.pdf") });
}

TEST_F(ProcessTest, ShellRunOfAnAddressOpensTheBrowser)
{
    // A command that starts with an address scheme, in any letter case, goes to desktop.opened
    // unchanged instead of starting a program, and the call answers 0.
    EXPECT_EQ(Shell_run(services, QStringLiteral("HTTPS://Example.com/a b"), 1, 1), 0);
    EXPECT_EQ(desktop.opened, QStringList { QStringLiteral("HTTPS://Example.com/a b") });
}

TEST_F(ProcessTest, StartFailureIsReportedWithPasswordsMasked)
{
    // The UI answers Retry first, so the start is tried twice, and Abort then ends the call with
    // 0.
    ui.answers = { Ui::Retry, Ui::Abort };
    EXPECT_EQ(Shell_run(services,
                  QStringLiteral("r3817-missing -sOwnerPassword=secret1 --password secret2 \"out file.pdf\""), 1, 1),
        0);

    const QString command = QStringLiteral("r3817-missing -sOwnerPassword=**** --password **** \"out file.pdf\"");
    ASSERT_EQ(ui.shown.size(), 2); // the retry started it once more
    EXPECT_TRUE(ui.shown[1].text.endsWith(QStringLiteral("Shell_run : ") + command)) << ui.shown[1].text.toStdString();
    // The last-error log gets the masked command line, the number 53 and the message. The general
    // error log is not written.
    EXPECT_EQ(lastReport(),
        QStringLiteral("R3817.EXE , Shell_run : ") + command
            + QStringLiteral(" , ERR_No = 53 , ファイルが見つかりません。"));
    EXPECT_FALSE(QFile::exists(errLogPath(services)));
}

TEST_F(ProcessTest, ShellRunArgReportsToTheErrorLog)
{
    // Shell_run_Arg writes to the general error log instead, and leaves the last-error log
    // unwritten.
    ui.defaultAnswer = Ui::Abort;
    EXPECT_EQ(Shell_run_Arg(services, path("r3817-missing"), QStringLiteral("a"), 1, 1), 0);
    EXPECT_TRUE(Cp932::decode(readFile(errLogPath(services))).contains(QStringLiteral("Shell_run : ")));
    EXPECT_FALSE(QFile::exists(errLastLogPath(services)));
}

TEST_F(ProcessTest, TheThreeQuietProgramsShowANoticeInstead)
{
    // Under this program name the failure appears as a slash-joined notice instead of a dialog,
    // and no last-error log is written.
    services.exeBaseName = QStringLiteral("q1851");
    EXPECT_EQ(Shell_run(services, QStringLiteral("r3817-missing -upw secret"), 1, 1), 0);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("notice"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
    EXPECT_EQ(
        ui.shown[0].text, QStringLiteral("q1851/Shell_run/r3817-missing -upw ****/ERR:53/ファイルが見つかりません。"));
    EXPECT_FALSE(QFile::exists(errLastLogPath(services)));
}

// Every start goes through the installed runner; with none, nothing starts.
TEST_F(ProcessTest, ProgramsRunThroughTheInstalledRunner)
{
    ScriptedProcesses scripted;
    // Each queued answer serves one call, in order. The third answer is for the unwaited viewer
    // start.
    scripted.answers = { ScriptedProcesses::ended(0, "out"), ScriptedProcesses::ended(0), ScriptedProcesses::ended(0) };
    services.processes = &scripted;
    RunConditions limited;
    limited.timeLimitSeconds = 7;

    EXPECT_EQ(Run_Program(services, QStringLiteral("gs"), { QStringLiteral("-v") }).standardOutput, QByteArray("out"));
    EXPECT_TRUE(Run_Program(services, QStringLiteral("gs"), { QStringLiteral("-h") }, limited).succeeded());
    EXPECT_TRUE(Run_Program(services, QStringLiteral("viewer"), { QStringLiteral("a.pdf") }, false).started);
    EXPECT_EQ(scripted.commands(),
        (QList<QStringList> { { QStringLiteral("gs"), QStringLiteral("-v") },
            { QStringLiteral("gs"), QStringLiteral("-h") }, { QStringLiteral("viewer"), QStringLiteral("a.pdf") } }));
    // The runner receives the conditions as given, and only the unwaited start is marked detached.
    EXPECT_EQ(scripted.calls[1].conditions.timeLimitSeconds, 7);
    EXPECT_FALSE(scripted.calls[0].detached || scripted.calls[1].detached);
    EXPECT_TRUE(scripted.calls[2].detached);

    // With no runner installed, neither a waited nor an unwaited start happens, and each one
    // reports a failure text.
    services.processes = nullptr;
    for (bool wait : { true, false }) {
        const ProgramRun run = Run_Program(services, kSh, { QStringLiteral("-c"), QStringLiteral("exit 0") }, wait);
        EXPECT_FALSE(run.started) << wait;
        EXPECT_FALSE(run.failure.isEmpty()) << wait;
    }
}

TEST(CommandText, MasksPasswordsAndQuotesWordsWithBlanks)
{
    struct Case {
        QString program;
        QStringList arguments;
        QString shown;
    };
    // The word after a password option such as -p, -opw or -UserPwd is masked, and so is the value
    // after = in options such as -sOwnerPassword= and --new-passwd=. The two words after /security
    // 128 or --encrypt are masked too. Words with blanks and empty words are quoted, a masked word
    // loses its quotes, and pwd inside a path is left alone.
    const Case cases[] = {
        { QStringLiteral("/usr/bin/gs"),
            { QStringLiteral("-sOwnerPassword=o"), QStringLiteral("-sUserPassword=u"), QStringLiteral("-dSAFER"),
                QStringLiteral("-sOutputFile=/tmp/out file.pdf") },
            QStringLiteral("/usr/bin/gs -sOwnerPassword=**** -sUserPassword=**** -dSAFER \"-sOutputFile=/tmp/out "
                           "file.pdf\"") },
        { QStringLiteral("/opt/pdf tools/ConcatPDF"),
            { QStringLiteral("/security"), QStringLiteral("128"), QStringLiteral("user pw"), QStringLiteral("master"),
                QStringLiteral("printing"), QStringLiteral("/outfile"), QStringLiteral("o.pdf"),
                QStringLiteral("i.pdf") },
            QStringLiteral("\"/opt/pdf tools/ConcatPDF\" /security 128 **** **** printing /outfile o.pdf i.pdf") },
        { QStringLiteral("DecryptPDF"),
            { QStringLiteral("/password"), QStringLiteral("m"), QStringLiteral("in.pdf"), QStringLiteral("out.pdf") },
            QStringLiteral("DecryptPDF /password **** in.pdf out.pdf") },
        { QStringLiteral("qpdf"),
            { QStringLiteral("--encrypt"), QStringLiteral("u"), QStringLiteral("o"), QStringLiteral("256"),
                QStringLiteral("--"), QStringLiteral("in.pdf"), QStringLiteral("out.pdf") },
            QStringLiteral("qpdf --encrypt **** **** 256 -- in.pdf out.pdf") },
        { QStringLiteral("tool"),
            { QStringLiteral("-p"), QStringLiteral("a"), QStringLiteral("-opw"), QStringLiteral("b"),
                QStringLiteral("--new-passwd=c"), QStringLiteral("-UserPwd"), QStringLiteral("d"), QString() },
            QStringLiteral("tool -p **** -opw **** --new-passwd=**** -UserPwd **** \"\"") },
        { QStringLiteral("/home/pwd/bin/viewer"), { QStringLiteral("/home/pwd/password.txt") },
            QStringLiteral("/home/pwd/bin/viewer /home/pwd/password.txt") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandText(c.program, c.arguments), c.shown);
}

TEST_F(ProcessTest, SearchPathLooksInTheKnownFoldersInOrder)
{
    ScopedEnv env;
    const QString root = path("root/");
    const QString pathFolder = path("on-path");
    env.set("KRV_ROOT", QFile::encodeName(root));
    // KRV_ROOT is the test's root, and on-path goes first in PATH, so each lookup below can reach
    // its place.
    env.set("PATH", QFile::encodeName(pathFolder) + ":" + qgetenv("PATH"));

    const QString inProgramFolder = writeFile(QStringLiteral("r3817-here"), "x");
    const QString inOwnFolder = writeFile(QStringLiteral("root/r3817-own/r3817-own"), "x");
    const QString inBin = writeFile(QStringLiteral("root/BIN/r3817-bin"), "x");
    const QString onPath = writeFile(QStringLiteral("on-path/r3817-on-path"), "x");
    writeFile(QStringLiteral("on-path/r3817-here"), "x"); // the program folder comes first
    QDir().mkpath(path("on-path/r3817-folder")); // a folder is not a program

    struct Case {
        QString name;
        QString found;
    };
    // The lookups are expected to try the test folder first, then a folder under the root named
    // like the program, then the root's BIN, then PATH. Names are trimmed, a folder never counts,
    // and a name with a folder part comes back unchanged. A name of blanks only gives nothing.
    const Case cases[] = {
        { QStringLiteral(" r3817-here "), inProgramFolder },
        { QStringLiteral("r3817-own"), inOwnFolder },
        { QStringLiteral("r3817-bin"), inBin },
        { QStringLiteral("r3817-on-path"), onPath },
        { QStringLiteral("sh"),
            Run_Program(services, kSh, { QStringLiteral("-c"), QStringLiteral("command -v sh") })
                .standardOutput.trimmed() },
        { QStringLiteral("r3817-folder"), QString() },
        { QStringLiteral("r3817-nowhere"), QString() },
        { QStringLiteral("sub/r3817-nowhere"), QStringLiteral("sub/r3817-nowhere") },
        { QStringLiteral("  "), QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Search_path(services, c.name), c.found) << c.name.toStdString();
}
