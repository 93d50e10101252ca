// How the R3817 executable runs Ghostscript on jobs that try to get out of
// hand: jobs that never end, hostile jobs, settings that carry switches, and
// a program killed in the middle of a conversion.

#include "R3817Program.h"

#include "common/ExitCodes.h"
#include "settings/SettingsFile.h"
#include "support/RecordingProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// A job that never ends.
const QByteArray kEndlessJob = "%!PS\n%%Title: (Endless Job)\n{} loop\n";

// The state letter and parent of a process from /proc/<pid>/stat; the name
// in parentheses may hold blanks, so the fields are counted after its end.
struct ProcState {
    // Holds the first character of the field after the name, such as 'R', 'S' or 'Z', so one byte
    // is enough; parent stays 0 when the entry cannot be read.
    char state = 0; // 0: no such process
    qint64 parent = 0;
};

// Finds the last ')' in the stat line rather than the first, so a name like "my) gs" cannot cut
// the line short. Skipping two characters passes the ')' and the blank after it. For "1234 (my gs)
// S 1200 ..." the rest reads "S 1200 ...", which gives state 'S' and parent 1200. A line with no
// ')' yields the default, which callers read as no such process.
ProcState procState(qint64 pid)
{
    const QByteArray stat = R3817Program::readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    // Splitting only after the name keeps blanks inside the name from shifting the field count.
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    if (fields.size() < 2)
        return {};
    return { fields[0].at(0), fields[1].toLongLong() };
}

// A process that has ended (or is only left for its parent to reap).
bool processEnded(qint64 pid)
{
    const char state = procState(pid).state;
    // A zombie ('Z') or dead ('X') process runs no more code and only waits to be reaped, so it
    // counts as ended.
    return state == 0 || state == 'Z' || state == 'X';
}

// The Ghostscript child of the process, 0 when it has none.
qint64 gsChildOf(qint64 parent)
{
    // Walks every /proc entry. Non-numeric ones such as "self" fail the number check and are
    // passed over. A process that vanishes mid-scan reads as parent 0 and state 0, so it never
    // matches. The name from comm ends in a newline, hence the trim before comparing with "gs".
    // Only the first match is returned.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && procState(pid).parent == parent && !processEnded(pid)
            && R3817Program::readAll(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() == "gs")
            return pid;
    }
    return 0;
}

// Polls in 50 ms steps for at most the given seconds.
template <typename Condition> bool within(int seconds, Condition condition)
{
    // Twenty polls per second: 60 seconds gives 1200 polls of 50 ms.
    for (int step = 0; step < seconds * 20; ++step) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    // One last check after the final sleep, so a condition met during that sleep still counts.
    return condition();
}

// Fixture that writes jobs and, when asked, records how Ghostscript was started.
class R3817Ghostscript : public R3817Program {
protected:
    // Each job is written to the same job.ps, so a later job replaces the earlier one. The tests
    // expect the result to be named from the %%Title line, with blanks turned into underscores.
    QString job(const QByteArray& postScript) const { return writeFile(QStringLiteral("job.ps"), postScript); }

    // The real gs behind a stand-in that records its arguments, and notes its
    // temporary folders beside itself.
    RecordingProgram noteGhostscriptRuns() const
    {
        // The script writes the three temporary variables and TMPDIR's octal mode into tmp.txt
        // beside itself, found through dirname of $0. It then execs the real gs with the same
        // arguments, so the conversion still takes place.
        const RecordingProgram wrapper(root.filePath(QStringLiteral("bin/gs")),
            "printf '%s\\n' \"$TMPDIR\" \"$TEMP\" \"$TMP\" \"$(stat -c %a \"$TMPDIR\")\" > \"$(dirname "
            "\"$0\")/tmp.txt\"\n"
            "exec /usr/bin/gs \"$@\"\n");
        // The program is expected to take Ghostscript's path from GS/GS.TXT. The argument and
        // ran() checks depend on it finding the wrapper there.
        writeFile(QStringLiteral("GS/GS.TXT"), QFile::encodeName(wrapper.path()));
        return wrapper;
    }

    // TMPDIR, TEMP, TMP and the permissions of TMPDIR, as Ghostscript had them.
    QStringList temporaryFolders() const
    {
        // Empty lines are dropped. If a variable was unset or empty, the count falls below four
        // and the size assertion in the caller fails.
        return QString::fromUtf8(readAll(root.filePath(QStringLiteral("bin/tmp.txt"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }
};

// For each signal, the program is started on a job that never ends. Once its gs child is seen, the
// program itself is signalled, and gs must end as well. SIGKILL cannot be caught, so in that case
// gs must end without any handler in the program running.
TEST_F(R3817Ghostscript, GhostscriptEndsWithTheProgram)
{
    const QString endless = job(kEndlessJob);
    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP, SIGKILL }) {
        SCOPED_TRACE(signalNumber);
        const std::unique_ptr<QProcess> program
            = launch({ endless, root.filePath(QStringLiteral("endless.pdf")), QStringLiteral("BAT") });
        ASSERT_TRUE(program->waitForStarted());
        qint64 gs = 0;
        // The lambda stores the pid it found in gs, so the pid is still known after the wait.
        ASSERT_TRUE(within(60, [&] { return (gs = gsChildOf(program->processId())) != 0; }));

        ::kill(pid_t(program->processId()), signalNumber);
        ASSERT_TRUE(program->waitForFinished(60000));
        // QProcess reports CrashExit only when the process was ended by a signal. A handler that
        // ends with a normal exit call would fail this check.
        EXPECT_EQ(program->exitStatus(), QProcess::CrashExit) << "ended by the signal itself";
        EXPECT_TRUE(within(60, [&] { return processEnded(gs); })) << "gs " << gs << " runs on";
        // Kills a gs that outlived the check, so later loop rounds and tests do not share a
        // runaway process.
        if (!processEnded(gs))
            ::kill(pid_t(gs), SIGKILL);
    }
}

TEST_F(R3817Ghostscript, JobOverTheTimeLimitIsStoppedAndReported)
{
    // A limit of two seconds. The expected message below repeats this number.
    extraEnvironment.insert(QStringLiteral("KRV_GS_TIME_LIMIT"), QStringLiteral("2"));
    const QString endless = job(kEndlessJob);

    const Ended end = run({}, endless);

    EXPECT_NE(end.exitCode, ExitCode::Success);
    const QString said = QStringLiteral("Ghostscript が 2 秒の制限時間を超えたため停止しました");
    EXPECT_TRUE(end.standardError.contains(said)) << end.standardError.toStdString();
    // The error log line must carry error number 88, then " , ", then the same message as standard
    // error.
    EXPECT_TRUE(errorLog(outputFolder).contains(QStringLiteral("ERR_No = 88 , ") + said))
        << errorLog(outputFolder).toStdString();
    EXPECT_FALSE(QFile::exists(outputFolder + QStringLiteral("Endless_Job.PDF")));
    // No result is made, yet the job is kept byte for byte beside where the result would be.
    EXPECT_EQ(readAll(outputFolder + QStringLiteral("Endless_Job.PS")), kEndlessJob);

    // The queue goes on: the next job is converted as usual.
    extraEnvironment.remove(QStringLiteral("KRV_GS_TIME_LIMIT"));
    // With the limit removed, a new job run in the same folder must still succeed.
    EXPECT_EQ(run({},
                  job("%!PS\n%%Title: (Next Job)\n/Helvetica findfont 20 scalefont setfont\n"
                      "72 700 moveto (next) show showpage\n"))
                  .exitCode,
        ExitCode::Success);
    EXPECT_TRUE(QFile::exists(outputFolder + QStringLiteral("Next_Job.PDF")));
}

TEST_F(R3817Ghostscript, HostileJobNeitherReadsNorWritesTheSharedTemporaryFolder)
{
    const RecordingProgram gs = noteGhostscriptRuns();
    // QTemporaryFile replaces the X's with unique characters and removes the file when it is
    // destroyed.
    QTemporaryFile secret(QDir::tempPath() + QStringLiteral("/r3817-secret-XXXXXX.txt"));
    ASSERT_TRUE(secret.open());
    secret.write("TOPSECRET42\n");
    secret.close();
    // The planted name takes the secret's unique base name, so runs do not collide.
    const QString planted = QDir::tempPath() + QStringLiteral("/r3817-planted-")
        + QFileInfo(secret.fileName()).completeBaseName() + QStringLiteral(".txt");
    // Each attempt sits in a stopped block. If the access raises an error, the fallback word is
    // pushed and shown. If it succeeds, the secret's text or WROTE appears on the page.
    const QByteArray hostile = "%!PS\n%%Title: (Hostile Job)\n"
                               "/Helvetica findfont 14 scalefont setfont\n"
                               "72 700 moveto\n"
                               "{ ("
        + QFile::encodeName(secret.fileName())
        + ") (r) file 100 string readstring pop } stopped { (NOREAD) } if show\n"
          "72 680 moveto\n"
          "{ ("
        + QFile::encodeName(planted)
        + ") (w) file dup (planted) writestring closefile (WROTE) } stopped { (NOWRITE) } if show\n"
          "showpage\n";

    const Ended end = run({}, job(hostile));

    EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
    // pdftotext writes the result's text to standard output when given "-" as its output.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { outputFolder + QStringLiteral("Hostile_Job.PDF"), "-" });
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QByteArray text = pdftotext.readAllStandardOutput();
    EXPECT_TRUE(text.contains("NOREAD") && text.contains("NOWRITE")) << text.toStdString();
    EXPECT_FALSE(text.contains("TOPSECRET42"));
    EXPECT_FALSE(QFileInfo::exists(planted));
    // Removes a planted file if one was written, so the next run starts clean.
    QFile::remove(planted);

    EXPECT_TRUE(gs.arguments().contains(QStringLiteral("-dSAFER")));
    const QStringList temporary = temporaryFolders();
    ASSERT_EQ(temporary.size(), 4);
    // TEMP and TMP must name the same folder as TMPDIR.
    EXPECT_EQ(temporary.mid(1, 2), QStringList({ temporary[0], temporary[0] })) << "TMPDIR, TEMP and TMP";
    // Mode 700 gives access to the owner alone.
    EXPECT_EQ(temporary[3], QStringLiteral("700"));
    EXPECT_FALSE(QFileInfo::exists(temporary[0])) << "the private folder is removed";
}

// A resolution value carrying an extra Ghostscript switch must be refused before gs runs. The job
// is still kept as .PS.
TEST_F(R3817Ghostscript, ResolutionCarryingASwitchIsRefused)
{
    const RecordingProgram gs = noteGhostscriptRuns();
    const QString settingsPath = userFolder + QStringLiteral("R3817.ini");
    ConversionSettings settings;
    Load_Settings(services, settings, settingsPath);
    settings.Format = QStringLiteral("TIF");
    settings.Resolution = QStringLiteral("200 -dNOSAFER");
    Save_Settings(services, settings, settingsPath);
    const QByteArray letter = "%!PS\n%%Title: (Smuggled)\n/Helvetica findfont 20 scalefont setfont\n"
                              "72 700 moveto (text) show showpage\n";

    const Ended end = run({}, job(letter));

    EXPECT_NE(end.exitCode, ExitCode::Success);
    // The expected message quotes the rejected value as it was set.
    const QString said = QStringLiteral("解像度の設定が正しくありません（1～4800 の整数） : 200 -dNOSAFER");
    EXPECT_TRUE(end.standardError.contains(said)) << end.standardError.toStdString();
    EXPECT_TRUE(errorLog(outputFolder).contains(said)) << errorLog(outputFolder).toStdString();
    EXPECT_FALSE(gs.ran()) << "gs never ran";
    EXPECT_FALSE(QFile::exists(outputFolder + QStringLiteral("Smuggled.TIF")));
    EXPECT_EQ(readAll(outputFolder + QStringLiteral("Smuggled.PS")), letter);
}

} // namespace
