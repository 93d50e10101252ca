// The R3817 executable run as a process without a display: file runs, print
// jobs, refusals and failures, and runs at the same time.

#include "R3817Program.h"

#include "common/ExitCodes.h"
#include "convert/PdfA.h"
#include "settings/Identity.h"
#include "settings/SettingsFile.h"
#include "support/RegisteredUser.h"
#include "support/Samples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The hidden temporaries of unfinished outputs in a folder.
QStringList pendingOutputs(const QString& folder)
{
    // Lists only hidden files matching ".r3817-*". An empty list means no run left an unfinished
    // output behind.
    return QDir(folder).entryList({ QStringLiteral(".r3817-*") }, QDir::Files | QDir::Hidden);
}

class R3817Process : public R3817Program {
protected:
    // Points the user's output folder at a file of the user's own, which no
    // run can write into (a read-only folder would not stop a run as root).
    QString blockOutputFolder()
    {
        // writeFile creates the file under root. The test later checks that its bytes are
        // untouched.
        const QString blocked = writeFile(QStringLiteral("blocked"), "the user's own file");
        ConversionSettings settings;
        // Loads the settings before saving them, so only Output_Folder changes and the registered
        // settings stay.
        Load_Settings(services, settings, userFolder + QStringLiteral("R3817.ini"));
        settings.Output_Folder = blocked;
        Save_Settings(services, settings, userFolder + QStringLiteral("R3817.ini"));
        return blocked;
    }
};

TEST_F(R3817Process, FileRoadInBatchMode)
{
    // The test never creates the "results" folder, so the run must make it before it can write
    // out.pdf there.
    const QString target = root.filePath(QStringLiteral("results/out.pdf"));
    // Input, target and "BAT" make a file run. Unlike a job on standard input, it prints nothing
    // to standard output.
    const Ended end = run({ samplePath(QStringLiteral("letter.ps")), target, QStringLiteral("BAT") });
    EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
    EXPECT_EQ(end.standardOutput, QString());
}

// Only the one word asks for the help: a document of that name is given with
// its folder, and is dispatched as any other document without an extension,
// to the output printer (here a queue that does not exist).
TEST_F(R3817Process, ADocumentNamedLikeAnOptionIsGivenWithItsFolder)
{
    ASSERT_TRUE(QFile::copy(samplePath(QStringLiteral("letter.ps")), root.filePath(QStringLiteral("--help"))));
    // This shell setup runs before the program is exec'd, so the run starts in root. The single
    // quotes hold only while root's path has no single quote.
    const QString inRoot = QStringLiteral("cd '") + root.path() + u'\'';

    // The bare word prints usage text on standard output and exits Success, with nothing on
    // standard error.
    const Ended help = run({ QStringLiteral("--help") }, {}, inRoot);
    EXPECT_EQ(help.exitCode, ExitCode::Success);
    EXPECT_TRUE(help.standardOutput.startsWith(QStringLiteral("usage: R3817 "))) << help.standardOutput.toStdString();
    EXPECT_EQ(help.standardError, QString());

    // "./--help" names the copied file. The empty target then sends the result to the configured
    // printer, kNoSuchQueue, so the run ends with NoResult and names that queue on standard error.
    const Ended document = run({ QStringLiteral("./--help"), QString(), QStringLiteral("BAT") }, {}, inRoot);
    EXPECT_EQ(document.exitCode, ExitCode::NoResult);
    EXPECT_EQ(document.standardOutput, QString());
    EXPECT_TRUE(document.standardError.contains(kNoSuchQueue)) << document.standardError.toStdString();
}

TEST_F(R3817Process, PrintJobOnStandardInput)
{
    // No arguments, so report.ps is the job on standard input. Its title gives the name
    // "Quarterly_Report".
    const Ended end = run({}, samplePath(QStringLiteral("report.ps")));
    const QString result = outputFolder + QStringLiteral("Quarterly_Report.PDF");
    EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
    EXPECT_EQ(end.standardOutput, result + u'\n');
    EXPECT_EQ(pdfPageWidths(result).size(), 3);
    // The stored PostScript must be byte-for-byte the job as received.
    EXPECT_EQ(readAll(outputFolder + QStringLiteral("Quarterly_Report.PS")),
        readAll(samplePath(QStringLiteral("report.ps"))));
}

TEST_F(R3817Process, ThePdfaWordMakesAnArchivalPdfOfAPdfJob)
{
    // The second argument to textPdf is what the result is expected to be named after,
    // "Ledger.PDF".
    writeFile(QStringLiteral("job.pdf"), textPdf({ "Archived" }, QByteArray("Ledger")));
    // The single word "PDFA" is the only argument; the PDF job still comes on standard input.
    const Ended end = run({ QStringLiteral("PDFA") }, root.filePath(QStringLiteral("job.pdf")));
    const QString result = outputFolder + QStringLiteral("Ledger.PDF");
    EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
    EXPECT_EQ(end.standardOutput, result + u'\n');
    EXPECT_TRUE(isPdfAFile(result));
    EXPECT_TRUE(pdfText(result).contains(QStringLiteral("Archived")));
}

TEST_F(R3817Process, BrokenJobFailsAndIsLogged)
{
    const Ended end = run({}, samplePath(QStringLiteral("broken.ps")));
    EXPECT_NE(end.exitCode, ExitCode::Success);
    EXPECT_EQ(end.standardOutput, QString());
    // A failed conversion leaves no PDF, yet the job is still stored as Broken_Job.PS.
    EXPECT_FALSE(QFile::exists(outputFolder + QStringLiteral("Broken_Job.PDF")));
    EXPECT_EQ(
        readAll(outputFolder + QStringLiteral("Broken_Job.PS")), readAll(samplePath(QStringLiteral("broken.ps"))));
    // The log R3817.ERR in the output folder must name both the failed step, Gs_Run, and the
    // stored job.
    const QString log = errorLog(outputFolder);
    EXPECT_TRUE(log.contains(QStringLiteral("Gs_Run")) && log.contains(QStringLiteral("Broken_Job.PS")))
        << log.toStdString();
}

// A program outside the build tree takes the installed modules. Where none
// is installed, a job whose result is checked through the PDF or the TIFF
// module fails, says so in Japanese, and commits nothing unchecked.
TEST_F(R3817Process, AResultIsNeverCommittedWithoutTheModuleThatChecksIt)
{
    // With modules installed, the copy would load them and the failure this test needs would not
    // happen.
    if (QFileInfo::exists(QStringLiteral(R3817_INSTALLED_MODULES)))
        GTEST_SKIP() << "modules are installed in " R3817_INSTALLED_MODULES;
    const QString copy = root.filePath(QStringLiteral("bin/R3817"));
    // launch runs this as bash -c with the built program as $0. The setup copies it to root/bin,
    // outside the build tree, and exec's the copy with the same arguments, so launch's trailing
    // exec is never reached.
    const QString runCopy
        = QStringLiteral("mkdir -p '%1' && cp \"$0\" '%2' && exec '%2' \"$@\"").arg(QFileInfo(copy).path(), copy);
    // format is the value written into the Format setting; module is the name the log message is
    // expected to use. They differ for TIFF.
    const struct {
        const char* format;
        const char* module;
    } cases[] = { { "PDF", "PDF" }, { "TIF", "TIFF" } };
    for (const auto& kind : cases) {
        ConversionSettings settings;
        // Reloaded and saved on each pass, so only Format changes from the registered settings.
        Load_Settings(services, settings, userFolder + QStringLiteral("R3817.ini"));
        settings.Format = QString::fromLatin1(kind.format);
        Save_Settings(services, settings, userFolder + QStringLiteral("R3817.ini"));

        const Ended end = run({}, samplePath(QStringLiteral("report.ps")), runCopy);
        EXPECT_EQ(end.exitCode, ExitCode::NoResult) << kind.format << end.standardError.toStdString();
        // The result name ends in the Format value, for example "Quarterly_Report.TIF".
        EXPECT_FALSE(QFile::exists(outputFolder + QStringLiteral("Quarterly_Report.") + settings.Format));
        // Nothing unchecked is left behind, not even a hidden temporary.
        EXPECT_EQ(pendingOutputs(outputFolder), QStringList()) << kind.format;
        const QString log = errorLog(outputFolder);
        // The message is the module name followed by a fixed Japanese phrase.
        EXPECT_TRUE(log.contains(QString::fromLatin1(kind.module) + QStringLiteral("を扱うモジュールを読み込めません")))
            << log.toStdString();
    }
}

TEST_F(R3817Process, ExecutableIsRefused)
{
    // An ".exe" name whose content starts with "MZ".
    const QString program = writeFile(QStringLiteral("setup.exe"), "MZ");

    const Ended end = run({ program });
    EXPECT_NE(end.exitCode, ExitCode::Success);
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("EXEは変換できません"))) << end.standardError.toStdString();
    // entryList of a folder that does not exist is empty too, so this holds whether or not the run
    // created the folder.
    EXPECT_EQ(QDir(outputFolder).entryList(QDir::Files), QStringList());
}

TEST_F(R3817Process, UnregisteredUserEnds)
{
    // Removes the identity file that the fixture's constructor registered.
    QFile::remove(Identity_Path(userFolder));
    const Ended end = run({}, samplePath(QStringLiteral("letter.ps")));
    EXPECT_EQ(end.exitCode, ExitCode::NotRegistered);
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("ユーザーＩＤを登録してください。")));
    // The run must end before it even creates the output folder.
    EXPECT_FALSE(QFileInfo::exists(outputFolder));
}

TEST_F(R3817Process, JobsConvertedAtTheSameTimeComeOutWhole)
{
    // Job i gets i+1 pages. All four are launched before any is awaited, so they convert at the
    // same time.
    const QStringList titles = { "Job A", "Job B", "Job C", "Job D" };
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < titles.size(); ++i) {
        const QByteArray ps = pagesPs(595, 842, i + 1, titles.at(i).toLatin1());
        processes.push_back(launch({}, writeFile(QStringLiteral("job%1.ps").arg(i), ps)));
    }
    for (int i = 0; i < titles.size(); ++i) {
        const Ended end = ended(*processes[i]);
        EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
        // "Job A" becomes "Job_A.PDF". The page count i+1 shows that no result holds another job's
        // pages.
        const QString result = outputFolder + QString(titles.at(i)).replace(u' ', u'_') + QStringLiteral(".PDF");
        EXPECT_EQ(pdfPageWidths(result).size(), i + 1) << result.toStdString();
    }
}

TEST_F(R3817Process, UnwritableOutputFolderKeepsTheJobAndSaysSo)
{
    const QString blocked = blockOutputFolder();

    // Each job is kept under the ending of its kind.
    const struct {
        QString job;
        QString keptAs;
    } cases[] = {
        { samplePath(QStringLiteral("report.ps")), QStringLiteral("R3817-*.PS") },
        { writeFile(QStringLiteral("job.pdf"), textPdf({ "Kept words" })), QStringLiteral("R3817-*.job.pdf") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keptAs.toStdString());
        const Ended end = run({}, c.job);
        EXPECT_EQ(end.exitCode, ExitCode::TryAgain);
        EXPECT_TRUE(end.standardError.contains(QStringLiteral("出力フォルダに書き込めません")))
            << end.standardError.toStdString();
        // The file that blocks the folder must not be written over.
        EXPECT_EQ(readAll(blocked), QByteArray("the user's own file"));
        const QStringList kept = QDir(userFolder).entryList({ c.keptAs }, QDir::Files);
        // Exactly one kept copy per case, since the two patterns cannot match each other's files.
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readAll(userFolder + kept.at(0)), readAll(c.job));
        // Standard error gives the full path of the kept copy. The log in the user folder names
        // the blocked output folder.
        EXPECT_TRUE(end.standardError.contains(userFolder + kept.at(0)));
        EXPECT_TRUE(errorLog(userFolder).contains(blocked)) << errorLog(userFolder).toStdString();
    }
}

// Passed on by the output printer, the job stays in its queue: no copy is
// kept beside it, and the message says where the job is.
TEST_F(R3817Process, UnwritableOutputFolderLeavesAQueuedJobToTheQueue)
{
    const QString blocked = blockOutputFolder();
    // extraEnvironment is applied after the system environment in launch, so these two variables
    // mark the run as a job passed on by a queue.
    extraEnvironment.insert(QStringLiteral("R3817_QUEUE"), QStringLiteral("R3817-test"));
    extraEnvironment.insert(QStringLiteral("R3817_JOB_ID"), QStringLiteral("7"));

    const Ended end = run({}, samplePath(QStringLiteral("report.ps")));

    EXPECT_EQ(end.exitCode, ExitCode::TryAgain);
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("ジョブは印刷キューに保留されます")))
        << end.standardError.toStdString();
    // No "R3817-" copy at all is kept for a queued job.
    EXPECT_EQ(QDir(userFolder).entryList({ QStringLiteral("R3817-*") }, QDir::Files), QStringList());
    EXPECT_TRUE(errorLog(userFolder).contains(QStringLiteral("ジョブは印刷キューに保留されます")))
        << errorLog(userFolder).toStdString();
}

TEST_F(R3817Process, WriteFailureIsShownAndLogged)
{
    // A file-size limit makes the job's storage fail part-way, as a full
    // disk does; the small log still fits.
    QByteArray ps = "%!PS\n%%Title: (Big Job)\n";
    // About 8 KiB of padding lines per 128 lines, repeated until the job reaches 512 KiB, far
    // beyond the limit set below.
    while (ps.size() < 512 * 1024)
        ps += "% padding padding padding padding padding padding padding padding\n";
    ps += "showpage\n";
    // ulimit -f 64 caps written files at 64 KiB. Ignoring SIGXFSZ makes an oversized write fail
    // with an error instead of killing the process. Both are inherited across the exec into the
    // program.
    const Ended end = run({}, writeFile(QStringLiteral("big.ps"), ps), QStringLiteral("trap '' XFSZ; ulimit -f 64"));
    EXPECT_EQ(end.exitCode, ExitCode::TryAgain);
    EXPECT_EQ(end.standardOutput, QString());
    // The error names the step that failed while storing the job.
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("Ps_Job_Convert"))) << end.standardError.toStdString();
    // The same limit keeps the job from being kept in the user folder; no
    // message names a file that was not written.
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("ジョブを保存できませんでした : ") + userFolder))
        << end.standardError.toStdString();
    // Big_Job.PS was never written, so no message may name it.
    EXPECT_FALSE(end.standardError.contains(QStringLiteral("Big_Job.PS"))) << end.standardError.toStdString();
    // chopped(1) drops the trailing '/' of outputFolder, since the log names the folder without
    // it.
    EXPECT_TRUE(errorLog(outputFolder).contains(QStringLiteral("Ps_Job_Convert : ") + outputFolder.chopped(1)))
        << errorLog(outputFolder).toStdString();
    EXPECT_FALSE(QFileInfo::exists(outputFolder + QStringLiteral("Big_Job.PS")));
    EXPECT_FALSE(QFileInfo::exists(outputFolder + QStringLiteral("Big_Job.PDF")));
}

TEST_F(R3817Process, FailedOrRefusedFileRunsLeaveEveryFileAsItWas)
{
    // All three files sit in docs/, which is checked for temporaries after each case.
    const QString document = writeFile(QStringLiteral("docs/doc.ps"), sampleBytes("letter.ps"));
    const QString broken = writeFile(QStringLiteral("docs/broken.ps"), sampleBytes("broken.ps"));
    const QString unrelated = writeFile(QStringLiteral("docs/mine.pdf"), "the user's own file");
    struct Case {
        const char* name;
        QString input;
        QString target;
        QString shown; // on standard error, "" for a failure reported in the log
    };
    // The first two cases resolve to the same file as the input, one by an identical path and one
    // through "docs/../docs". The third lets a conversion fail while writing over a file of the
    // user's own.
    const Case cases[] = {
        { "the input as its own target", document, document,
            QStringLiteral("入力ファイルと同じファイルには出力できません") },
        { "the same file by another name", document, root.filePath(QStringLiteral("docs/../docs/doc.ps")),
            QStringLiteral("入力ファイルと同じファイルには出力できません") },
        { "a failed conversion over an unrelated file", broken, unrelated, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the log before each case, so one case's entries cannot satisfy the next case's
        // checks.
        QFile::remove(outputFolder + QStringLiteral("R3817.ERR"));
        // The target's bytes before the run, which must survive the refusal or failure unchanged.
        const QByteArray before = readAll(c.target);

        const Ended end = run({ c.input, c.target, QStringLiteral("BAT") });

        EXPECT_NE(end.exitCode, ExitCode::Success);
        EXPECT_EQ(readAll(c.target), before);
        // For the third case shown is empty, and contains("") is always true. That case is checked
        // through the log's Gs_Run instead.
        EXPECT_TRUE(end.standardError.contains(c.shown)) << end.standardError.toStdString();
        const QString log = errorLog(outputFolder);
        EXPECT_TRUE(log.contains(c.input)) << log.toStdString();
        EXPECT_TRUE(log.contains(c.shown.isEmpty() ? QStringLiteral("Gs_Run") : c.shown)) << log.toStdString();
        EXPECT_EQ(pendingOutputs(root.filePath(QStringLiteral("docs"))), QStringList());
    }
}

TEST_F(R3817Process, CaptureTargetNamingTheStoredJobGetsTheWholeJob)
{
    const QByteArray job = sampleBytes("report.ps");
    const QString jobFile = writeFile(QStringLiteral("report.ps"), job);
    // The capture file names this target inside the output folder.
    const QString target = outputFolder + QStringLiteral("rep.PS");
    // The capture target without format words (a PDF), then with "PS".
    const struct {
        QByteArray capture;
        bool postScript;
    } cases[] = { { "rep.PS", false }, { "rep.PS\r\nPS", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capture.toStdString());
        // Clears the previous case's results so the stored job's name is decided afresh. writeFile
        // then recreates the folder for PRINT.WTR.
        QDir(outputFolder).removeRecursively();
        // outputFolder is absolute, and QDir::filePath keeps an absolute name as it is, so
        // PRINT.WTR lands in the output folder.
        writeFile(outputFolder + QStringLiteral("PRINT.WTR"), c.capture);

        const Ended end = run({}, jobFile);

        EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
        EXPECT_EQ(end.standardOutput, target + u'\n');
        // The stored job does not take the target's name "rep.PS"; it is expected under "rep
        // (2).PS".
        EXPECT_EQ(readAll(outputFolder + QStringLiteral("rep (2).PS")), job) << "the stored job";
        if (c.postScript)
            EXPECT_EQ(readAll(target), job);
        else
            EXPECT_EQ(pdfPageWidths(target).size(), 3);
    }
}

TEST_F(R3817Process, JobsWithOneTitleAtTheSameTimeAreAllKept)
{
    // Each job's two pages have a width of their own, so a result holding
    // pages of two jobs shows.
    constexpr int kJobs = 24;
    std::vector<std::unique_ptr<QProcess>> processes;
    QList<QByteArray> jobs;
    for (int i = 0; i < kJobs; ++i) {
        // Job i has two 200+i by 400 pages with its own page text, while all share one title and
        // so compete for one name.
        const QByteArray ps = pagesPs(200 + i, 400, 2, "Same Title", "Job " + QByteArray::number(200 + i) + " page");
        jobs << ps;
        processes.push_back(launch({}, writeFile(QStringLiteral("job%1.ps").arg(i), ps)));
    }

    QStringList results;
    for (int i = 0; i < kJobs; ++i) {
        const Ended end = ended(*processes[i]);
        EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
        const QString result = end.standardOutput.trimmed();
        EXPECT_TRUE(QFileInfo(result).fileName().startsWith(QStringLiteral("Same_Title"))) << result.toStdString();
        // Both pages must have the job's own width, 200+i. A page from another job would show a
        // different width.
        EXPECT_EQ(pdfPageWidths(result), (QList<int> { 200 + i, 200 + i })) << result.toStdString();
        results << result;
    }
    results.removeDuplicates();
    // If two runs had reported the same path, removing duplicates would leave fewer than 24.
    EXPECT_EQ(results.size(), kJobs);

    const QDir folder(outputFolder);
    EXPECT_EQ(folder.entryList({ QStringLiteral("Same_Title*.PDF") }, QDir::Files).size(), kJobs);
    QList<QByteArray> stored;
    for (const QString& name : folder.entryList({ QStringLiteral("Same_Title*.PS") }, QDir::Files))
        stored << readAll(folder.filePath(name));
    std::sort(stored.begin(), stored.end());
    std::sort(jobs.begin(), jobs.end());
    // Comparing the sorted lists shows that each job was stored once, whole, and under a
    // "Same_Title" name.
    EXPECT_EQ(stored, jobs);
    EXPECT_EQ(pendingOutputs(outputFolder), QStringList());
}

TEST_F(R3817Process, KilledRunLeavesTheOlderTargetAndTheNextRunSweepsItsTemporary)
{
    const QString slow = writeFile(QStringLiteral("slow.ps"),
        "%!PS\n/Helvetica findfont 24 scalefont setfont\n72 720 moveto (Slow page) show\n"
        "/until realtime 10000 add def { realtime until ge { exit } if } loop\nshowpage\n");
    const QString results = root.filePath(QStringLiteral("results"));
    const QString target = writeFile(results + QStringLiteral("/report.pdf"), "the older report");

    // launch instead of run, so the test keeps the process and can kill it mid-conversion.
    const std::unique_ptr<QProcess> killed = launch({ slow, target, QStringLiteral("BAT") });
    // Killed once the conversion has begun: its output is on its way.
    const auto begun = [&] { return !pendingOutputs(results).isEmpty() || readAll(target) != "the older report"; };
    // Polls every 10 ms, for up to 6000 polls (about 60 seconds), until a temporary appears or the
    // target changes.
    for (int i = 0; i < 6000 && !begun(); ++i)
        QThread::msleep(10);
    QThread::msleep(300);
    // QProcess::kill sends SIGKILL on Unix, so the program gets no chance to clean up.
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(30000));

    EXPECT_EQ(readAll(target), "the older report");
    // The killed run must have left its temporary for the next run to find.
    ASSERT_FALSE(pendingOutputs(results).isEmpty()) << "the killed run's temporary";

    const QString next = results + QStringLiteral("/letter.pdf");
    const Ended end = run({ samplePath(QStringLiteral("letter.ps")), next, QStringLiteral("BAT") });
    EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
    EXPECT_EQ(pdfPageWidths(next).size(), 1);
    EXPECT_EQ(readAll(target), "the older report");
    // The next run into the same folder removes the killed run's temporary and still leaves the
    // older target alone.
    EXPECT_EQ(pendingOutputs(results), QStringList());
}

// The libraries the dynamic linker loaded into the process with this id, by
// file name, from the files its LD_DEBUG=files output went to.
QStringList loadedLibraries(const QString& debugOutput, qint64 pid)
{
    QStringList names;
    // With LD_DEBUG_OUTPUT set, the dynamic linker writes each process's output to that path with
    // "." and the pid appended.
    const QString log = QString::fromUtf8(R3817Program::readAll(debugOutput + u'.' + QString::number(pid)));
    // Matches lines for namespace [0] in which a file gets its link map. Each match yields the
    // full path, which is cut to its file name.
    static const QRegularExpression loaded(QStringLiteral(R"(file=(\S+) \[0\];  generating link map)"));
    for (QRegularExpressionMatchIterator it = loaded.globalMatch(log); it.hasNext();)
        names << QFileInfo(it.next().captured(1)).fileName();
    return names;
}

// Without a display a job loads no window library, libgd only to write a
// GIF, and neither libcups nor Qt Network when it asks no printer.
TEST_F(R3817Process, LoadsOnlyTheLibrariesItsJobNeeds)
{
    const QString debugOutput = root.filePath(QStringLiteral("ld"));
    extraEnvironment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    extraEnvironment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), debugOutput);
    const struct {
        QStringList arguments;
        QString standardInput;
        bool gd;
    } cases[] = {
        { { samplePath(QStringLiteral("letter.ps")), root.filePath(QStringLiteral("out.pdf")), QStringLiteral("BAT") },
            {}, false },
        { { samplePath(QStringLiteral("letter.ps")), root.filePath(QStringLiteral("out.gif")), QStringLiteral("BAT") },
            {}, true },
        { {}, samplePath(QStringLiteral("report.ps")), false },
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QProcess> process = launch(c.arguments, c.standardInput);
        // The pid is read before ended(), because after the process has finished processId() no
        // longer returns it.
        const qint64 pid = process->processId();
        const Ended end = ended(*process);
        EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
        const QStringList loaded = loadedLibraries(debugOutput, pid);
        const auto any = [&loaded](const QString& prefix) {
            return std::any_of(
                loaded.begin(), loaded.end(), [&](const QString& name) { return name.startsWith(prefix); });
        };
        const std::string job = c.arguments.join(u' ').toStdString() + c.standardInput.toStdString();
        // Qt Core must appear, which proves the debug output was read; an empty list would pass
        // every absence check below.
        EXPECT_TRUE(any(QStringLiteral("libQt6Core."))) << job;
        // Each prefix ends in '.', so only that library's file names match, not longer names that
        // share the stem.
        for (const char* absent : { "libQt6Gui.", "libQt6Widgets.", "r3817-windows.", "libcups.", "libQt6Network." })
            EXPECT_FALSE(any(QString::fromLatin1(absent))) << absent << " in " << job;
        // libgd must be loaded exactly when the target is a GIF.
        EXPECT_EQ(any(QStringLiteral("libgd.")), c.gd) << job;
    }
}

} // namespace
