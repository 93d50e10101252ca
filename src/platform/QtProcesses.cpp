#include "platform/QtProcesses.h"

#include "platform/ChildProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <chrono>
#include <memory>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// How long a program stopped for time has to end before it is killed.
constexpr int kGraceMs = 2000;
// How often a watcher is called while its program runs.
constexpr int kWatchTickMs = 100;

// Private temporary folders are named after the process that made them, so
// that a later run removes those of a run that was killed.
const QString kPrivateFolderPrefix = QStringLiteral("r3817-tmp-");

void sweepPrivateFolders()
{
    static const QRegularExpression pattern(QStringLiteral("^r3817-tmp-([0-9]+)-"));
    const QDir temp(QDir::tempPath());
    for (const QFileInfo& entry : temp.entryInfoList({ kPrivateFolderPrefix + u'*' }, QDir::Dirs | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        // Only real folders of this user: a link planted there leads nowhere.
        if (!match.hasMatch() || entry.isSymLink() || entry.ownerId() != ::getuid()
            || !Process_Ended(match.captured(1).toLongLong()))
            continue;
        QDir(entry.filePath()).removeRecursively();
    }
}

QProcessEnvironment environmentFor(const RunConditions& conditions, const QTemporaryDir* temporaryFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : conditions.hiddenVariables)
        environment.remove(variable);
    if (temporaryFolder) {
        for (const char* variable : { "TMPDIR", "TEMP", "TMP" })
            environment.insert(QString::fromLatin1(variable), temporaryFolder->path());
    }
    return environment;
}

enum class WaitEnd { Ended, StoppedForTime, LeftRunning };

// Feeds a watcher while its program runs, and stops the program's whole
// process group once the watcher asks: SIGTERM at once, SIGKILL when it has
// not ended a moment later.
class Watch {
public:
    Watch(QProcess& process, RunWatcher& watcher)
        : process_(process)
        , watcher_(watcher)
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { take(); });
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            watcher_.tick();
            checkStop();
        });
        QObject::connect(&grace_, &QTimer::timeout, [this] {
            if (process_.state() != QProcess::NotRunning)
                signalGroup(SIGKILL);
        });
        grace_.setSingleShot(true);
        tick_.start(kWatchTickMs);
    }
    // Stops the group when the watcher asks; called after each wake of the wait.
    void checkStop()
    {
        if (stopped_ || process_.state() == QProcess::NotRunning || !watcher_.stopRequested())
            return;
        stopped_ = true;
        signalGroup(SIGTERM);
        grace_.start(kGraceMs);
    }
    bool stopped() const { return stopped_; }
    // Everything the program printed, the rest fed to the watcher first.
    QByteArray output()
    {
        take();
        return collected_;
    }

private:
    void take()
    {
        const QByteArray piece = process_.readAllStandardOutput();
        if (piece.isEmpty())
            return;
        collected_ += piece;
        watcher_.output(piece);
    }
    // Only while the leader runs: the group's number is then still its own.
    void signalGroup(int signalNumber)
    {
        if (group_ > 0)
            ::kill(-group_, signalNumber);
    }

    QProcess& process_;
    RunWatcher& watcher_;
    const pid_t group_ = static_cast<pid_t>(process_.processId());
    QTimer tick_;
    QTimer grace_;
    QByteArray collected_;
    bool stopped_ = false;
};

// Waits for the program to end; past the time limit (0: none) it is stopped,
// and killed when it has not ended a moment later, or it is left running when
// the conditions say so. Each turn sleeps until an event comes: the child's
// end wakes it at once, as do the timers and the windows' events, which run
// meanwhile. (An event loop of its own would return at once once the
// application quits.)
WaitEnd waitForEnd(QProcess& process, const RunConditions& conditions, Watch* watch)
{
    bool pastLimit = false;
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, &process, &QProcess::kill);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        pastLimit = true;
        if (conditions.leftRunningPastLimit)
            return;
        process.terminate();
        grace.start(kGraceMs);
    });
    if (conditions.timeLimitSeconds > 0)
        limit.start(std::chrono::seconds(conditions.timeLimitSeconds));
    while (process.state() != QProcess::NotRunning && !(pastLimit && conditions.leftRunningPastLimit)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (watch)
            watch->checkStop();
    }
    if (process.state() != QProcess::NotRunning)
        return WaitEnd::LeftRunning;
    return pastLimit && !conditions.leftRunningPastLimit ? WaitEnd::StoppedForTime : WaitEnd::Ended;
}

// Where a program that may be left running writes: files, not pipes, so that
// it never writes into a pipe nobody reads any more.
struct OutputFiles {
    QTemporaryFile output;
    QTemporaryFile error;

    bool open() { return output.open() && error.open(); }
    static QByteArray contents(const QTemporaryFile& file)
    {
        QFile written(file.fileName());
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }
};

// A program left running keeps its QProcess (destroying it would kill the
// program) and the files it writes to until it ends, and then tells how it
// ended when asked to.
void leaveRunning(std::unique_ptr<QProcess> process, std::unique_ptr<OutputFiles> files,
    std::function<void(const ProgramRun&)> endedLater)
{
    QProcess* left = process.release();
    OutputFiles* written = files.release();
    QObject::connect(left, &QProcess::finished, left,
        [left, written, endedLater = std::move(endedLater)](int exitCode, QProcess::ExitStatus status) {
            if (endedLater) {
                ProgramRun run;
                run.started = true;
                run.finished = true;
                run.crashed = status == QProcess::CrashExit;
                run.exitCode = exitCode;
                run.standardOutput = OutputFiles::contents(written->output);
                run.standardError = OutputFiles::contents(written->error);
                endedLater(run);
            }
            delete written;
            left->deleteLater();
        });
}

} // namespace

bool Process_Ended(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

ProgramRun QtProcesses::run(const QString& program, const QStringList& arguments, const RunConditions& conditions)
{
    ProgramRun run;
    std::unique_ptr<QTemporaryDir> temporaryFolder;
    if (conditions.privateTemporaryFolder) {
        sweepPrivateFolders();
        temporaryFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + kPrivateFolderPrefix
            + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
        if (!temporaryFolder->isValid()) {
            run.failure = QStringLiteral("一時フォルダーを作成できません : ") + temporaryFolder->errorString();
            return run;
        }
    }
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    if (conditions.standardInput.isEmpty())
        process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessEnvironment(environmentFor(conditions, temporaryFolder.get()));
    const bool mayStay = conditions.leftRunningPastLimit && conditions.timeLimitSeconds > 0;
    std::unique_ptr<OutputFiles> files;
    if (mayStay) {
        files = std::make_unique<OutputFiles>();
        if (!files->open()) {
            run.failure = QStringLiteral("一時ファイルを作成できません : ") + files->output.errorString();
            return run;
        }
        process->setStandardOutputFile(files->output.fileName());
        process->setStandardErrorFile(files->error.fileName());
    } else {
        tieToProgram(*process, conditions.watcher != nullptr);
    }
    process->start();
    if (!process->waitForStarted()) {
        run.failure = process->errorString();
        return run;
    }
    run.started = true;
    if (!conditions.standardInput.isEmpty()) {
        process->write(conditions.standardInput);
        process->closeWriteChannel();
    }
    const WatchedChild watched(mayStay ? 0 : process->processId());
    std::unique_ptr<Watch> watch;
    if (conditions.watcher && !mayStay)
        watch = std::make_unique<Watch>(*process, *conditions.watcher);
    const WaitEnd end = waitForEnd(*process, conditions, watch.get());
    if (end == WaitEnd::LeftRunning) {
        leaveRunning(std::move(process), std::move(files), conditions.endedLater);
        return run;
    }
    run.stoppedForTime = end == WaitEnd::StoppedForTime;
    run.stoppedOnRequest = watch && watch->stopped();
    run.finished = true;
    run.crashed = process->exitStatus() == QProcess::CrashExit;
    run.exitCode = process->exitCode();
    run.standardOutput = files ? OutputFiles::contents(files->output)
        : watch                ? watch->output()
                               : process->readAllStandardOutput();
    run.standardError = files ? OutputFiles::contents(files->error) : process->readAllStandardError();
    return run;
}

ProgramRun QtProcesses::startDetached(const QString& program, const QStringList& arguments)
{
    ProgramRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    run.started = process.startDetached();
    if (!run.started)
        run.failure = process.errorString();
    return run;
}
