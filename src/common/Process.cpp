#include "common/Process.h"

#include "common/ErrorNumbers.h"
#include "common/KrvRoot.h"
#include "common/Paths.h"
#include "common/Runtime.h"
#include "common/Shell.h"
#include "common/Steps.h"
#include "platform/ChildProcesses.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>

#include <memory>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

const QString kMasked = QStringLiteral("****");

// How long a program stopped for time has to end before it is killed.
constexpr int kGraceMs = 2000;

// Options whose following words are secrets: the words passed over first
// (a key length), then the words masked.
struct SecretOption {
    QString name;
    int passedOver;
    int masked;
};

const SecretOption kSecretOptions[] = {
    { QStringLiteral("/security"), 1, 2 }, // ConcatPDF: key length, user and master password
    { QStringLiteral("/password"), 0, 1 }, // DecryptPDF
    { QStringLiteral("--encrypt"), 0, 2 }, // qpdf: user and owner password
    { QStringLiteral("-p"), 0, 1 },
    { QStringLiteral("-upw"), 0, 1 },
    { QStringLiteral("-opw"), 0, 1 },
};

bool namesSecret(const QString& optionName)
{
    const QString name = optionName.toLower();
    return name.contains(QStringLiteral("password")) || name.contains(QStringLiteral("passwd"))
        || name.contains(QStringLiteral("pwd"));
}

QString shownWord(const QString& word)
{
    if (word.isEmpty() || word.contains(u' ') || word.contains(u'\t'))
        return u'"' + word + u'"';
    return word;
}

const QStringList kQuietPrograms = { QStringLiteral("Q1840"), QStringLiteral("Q1851"), QStringLiteral("Q1872") };

// These three programs show a start failure as a passing notice, not a report.
bool noticeInstead(int number, const QString& command)
{
    const Runtime& rt = runtime();
    if (!kQuietPrograms.contains(rt.exeBaseName.toUpper()))
        return false;
    if (rt.ui)
        rt.ui->notice(rt.exeBaseName + QStringLiteral("/Shell_run/") + command + QStringLiteral("/ERR:")
                + QString::number(number) + u'/' + Err_Description(number),
            QStringLiteral("確認"), 5, false);
    return true;
}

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

// Waits for the program to end; past the time limit (0: none) it is stopped,
// and killed when it has not ended a moment later. Answers whether it was
// stopped. Each turn sleeps until an event comes: the child's end wakes it at
// once, as do the timers and the windows' events, which run meanwhile. (An
// event loop of its own would return at once once the application quits.)
bool waitForEnd(QProcess& process, int timeLimitSeconds)
{
    bool stopped = false;
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, &process, &QProcess::kill);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        stopped = true;
        process.terminate();
        grace.start(kGraceMs);
    });
    if (timeLimitSeconds > 0)
        limit.start(std::chrono::seconds(timeLimitSeconds));
    while (process.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return stopped;
}

int start(const QString& program, const QStringList& arguments, int waitFlag, Steps::Report report)
{
    const QString command = Command_Text(program, arguments);
    Steps steps(QStringLiteral("Shell_run : ") + command, report);
    steps.handleItself([&command](int number) { return noticeInstead(number, command); });
    bool waited = false;
    steps.run([&] {
        const ProgramRun run = Run_Program(program, arguments, waitFlag != 0);
        if (!run.started)
            return Err::FileNotFound;
        waited = run.finished;
        return 0;
    });
    return waited ? 1 : 0;
}

} // namespace

ProgramRun Run_Program(const QString& program, const QStringList& arguments, bool wait)
{
    if (wait)
        return Run_Program(program, arguments, RunConditions {});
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

bool Process_Ended(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

ProgramRun Run_Program(const QString& program, const QStringList& arguments, const RunConditions& conditions)
{
    ProgramRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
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
    process.setProcessEnvironment(environmentFor(conditions, temporaryFolder.get()));
    Tie_To_Program(process);
    process.start();
    if (!process.waitForStarted()) {
        run.failure = process.errorString();
        return run;
    }
    run.started = true;
    const WatchedChild watched(process.processId());
    run.stoppedForTime = waitForEnd(process, conditions.timeLimitSeconds);
    run.finished = true;
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = process.readAllStandardError();
    return run;
}

QString Command_Text(const QString& program, const QStringList& arguments)
{
    QStringList shown = { shownWord(program) };
    int passOver = 0;
    int mask = 0;
    for (const QString& argument : arguments) {
        if (passOver > 0) {
            --passOver;
            shown << shownWord(argument);
            continue;
        }
        if (mask > 0) {
            --mask;
            shown << kMasked;
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        if (argument.startsWith(u'-') && equals > 0 && namesSecret(argument.left(equals))) {
            shown << argument.left(equals + 1) + kMasked;
            continue;
        }
        for (const SecretOption& option : kSecretOptions) {
            if (argument == option.name) {
                passOver = option.passedOver;
                mask = option.masked;
            }
        }
        if (mask == 0 && argument.startsWith(u'-') && equals < 0 && namesSecret(argument))
            mask = 1;
        shown << shownWord(argument);
    }
    return shown.join(u' ');
}

QString Search_path(const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return {};
    if (wanted.contains(u'/'))
        return wanted;
    const QString root = Krv_Root();
    QStringList folders = { QDir::currentPath(), runtime().programFolder, root + Path_BaseName(wanted),
        root + QStringLiteral("BIN"), QStringLiteral("/usr/local/bin") };
    // An empty PATH entry stands for the current folder.
    for (const QString& entry : qEnvironmentVariable("PATH").split(u':'))
        folders << (entry.isEmpty() ? QDir::currentPath() : entry);
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString candidate = Path_AddSep(folder) + wanted;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

int Shell_run(const QString& commandLine, int windowStyle, int waitFlag)
{
    if (Has_Url_Scheme(commandLine, Qt::CaseInsensitive)) {
        Open_Browser(commandLine);
        return 0;
    }
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return 0;
    const QString program = words.takeFirst();
    return Shell_run_Argv(program, words, windowStyle, waitFlag);
}

int Shell_run_Argv(const QString& program, const QStringList& arguments, int, int waitFlag)
{
    const QString found = Search_path(program);
    return start(found.isEmpty() ? program : found, arguments, waitFlag, Steps::Report::LastLog);
}

int Shell_run_Arg(const QString& program, const QString& argument, int, int waitFlag)
{
    const QStringList arguments = argument.isEmpty() ? QStringList() : QStringList { argument };
    return start(program, arguments, waitFlag, Steps::Report::ErrorLog);
}
