/*
 * Implements the PrintRoad fixture. SetUp skips unless it runs as root with a running scheduler,
 * installs a queue named after the process id and a per-process counter, and prepares the test
 * account for that queue. TearDown deletes the lpoptions files written by setOtherDefault and
 * removes both queues. The helpers run programs as a user through runuser, and the waits poll the
 * scheduler every 100 ms through countOrState until a deadline. TwoAccountRoad adds the second
 * account only after the base SetUp has succeeded.
 */
#include "printroad/PrintRoad.h"

#include "printroad/RoadSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cups/cups.h>

#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

// LC_ALL=C keeps the "request id is" line that lpAs parses from lp's output untranslated.
QProcessEnvironment plainEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

// Active jobs of the queue, or the state of one job (`jobId`).
int countOrState(const QString& queue, int jobId)
{
    cups_job_t* jobs = nullptr;
    // With a job id, all jobs are fetched so that a finished job still reports its state; without
    // one, only active jobs are counted.
    const int which = jobId > 0 ? CUPS_WHICHJOBS_ALL : CUPS_WHICHJOBS_ACTIVE;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, which);
    // Gives -1 when the asked job is not listed; with jobId 0 and two pending jobs it gives 2.
    int answer = jobId > 0 ? -1 : count;
    for (int i = 0; jobId > 0 && i < count; ++i) {
        if (jobs[i].id == jobId)
            answer = jobs[i].state;
    }
    cupsFreeJobs(count, jobs);
    return answer;
}

} // namespace

void PrintRoad::SetUp()
{
    if (!runningAsRoot() || !schedulerRunning())
        GTEST_SKIP() << "the print road needs root and a running CUPS scheduler";
    ASSERT_TRUE(account.ensure()) << "no test account " << account.name.toStdString();
    ASSERT_TRUE(work.isValid());
    // The work folder must be readable and walkable by every account, because lp run as another
    // user reads files from it.
    QFile::setPermissions(work.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther);

    // The counter and the pid together keep queue names distinct within one process and across
    // processes, e.g. pid 4242 gives r3817-road-4242-1, then r3817-road-4242-2.
    static int made = 0;
    queue = QStringLiteral("r3817-road-%1-%2").arg(getpid()).arg(++made);
    const Ran installed = installPrinter({ queue, QStringLiteral(R3817_BIN "/R3817") });
    ASSERT_EQ(installed.exitCode, 0) << installed.standardError.toStdString();
    ASSERT_TRUE(account.prepare(queue));
}

void PrintRoad::TearDown()
{
    for (const QString& file : lpoptionsFiles_)
        QFile::remove(file);
    // otherQueue stays empty unless setOtherDefault ran; empty names are skipped.
    for (const QString& added : { otherQueue, queue }) {
        if (!added.isEmpty())
            runProgram(QStringLiteral("lpadmin"), { QStringLiteral("-x"), added });
    }
}

QString PrintRoad::workFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = work.filePath(name);
    EXPECT_TRUE(writeBytes(path, bytes));
    // Mode 0644, so a job file is readable by the account that prints it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

Ran PrintRoad::asUser(const TestAccount& user, const QString& program, const QStringList& arguments) const
{
    QProcessEnvironment environment = plainEnvironment();
    // Without these variables the program uses its default tree and has no display to open a
    // window on.
    for (const char* variable : { "KRV_ROOT", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(variable));
    return runProgram(QStringLiteral("runuser"),
        QStringList { QStringLiteral("-u"), user.name, QStringLiteral("--"), program } + arguments, environment);
}

int PrintRoad::lpAs(
    const TestAccount& user, const QString& file, const QString& title, const QStringList& options) const
{
    const Ran lp = asUser(user, QStringLiteral("lp"),
        options + QStringList { QStringLiteral("-d"), queue, QStringLiteral("-t"), title, file });
    // The greedy \S+ backtracks to the last hyphen, so "request id is r3817-road-4242-1-17"
    // captures 17, not a number from the queue name.
    const QRegularExpressionMatch id
        = QRegularExpression(QStringLiteral("request id is \\S+-(\\d+)")).match(QString::fromUtf8(lp.standardOutput));
    EXPECT_TRUE(id.hasMatch()) << lp.standardError.toStdString();
    return id.hasMatch() ? id.captured(1).toInt() : -1;
}

void PrintRoad::setOtherDefault(const TestAccount& user)
{
    // Made only once per test; it points at port 1 on localhost, so jobs sent to it print nowhere.
    if (otherQueue.isEmpty()) {
        otherQueue = queue + QStringLiteral("-other");
        ASSERT_EQ(runProgram(QStringLiteral("lpadmin"),
                      { QStringLiteral("-p"), otherQueue, QStringLiteral("-v"),
                          QStringLiteral("ipp://localhost:1/none"), QStringLiteral("-m"), QStringLiteral("raw") })
                      .exitCode,
            0);
    }
    // Recorded before lpoptions runs, so TearDown removes the file even when the assertion below
    // fails.
    lpoptionsFiles_ << user.home + QStringLiteral("/.cups/lpoptions");
    ASSERT_EQ(asUser(user, QStringLiteral("lpoptions"), { QStringLiteral("-d"), otherQueue }).exitCode, 0);
}

bool PrintRoad::waitUntilIdle(int seconds) const
{
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + std::chrono::seconds(seconds);
    while (countOrState(queue, 0) > 0) {
        if (steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(milliseconds(100));
    }
    return true;
}

bool PrintRoad::waitForJob(int jobId, int state) const
{
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + minutes(5);
    for (;;) {
        const int now = jobState(jobId);
        // A state of 0 accepts any ending: canceled, aborted or completed (7 to 9).
        if (state > 0 ? now == state : now >= IPP_JSTATE_CANCELED)
            return true;
        if (steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(milliseconds(100));
    }
}

bool PrintRoad::waitUntilHeldOrDone(int jobId) const
{
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + minutes(5);
    for (;;) {
        const int now = jobState(jobId);
        if (now == IPP_JSTATE_HELD || now >= IPP_JSTATE_CANCELED)
            return true;
        if (steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(milliseconds(100));
    }
}

QString PrintRoad::jobListAs(const TestAccount& user) const
{
    QProcessEnvironment environment = plainEnvironment();
    // Overrides the C locale so that non-ASCII text in the listing reaches the UTF-8 decode below
    // intact.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const Ran lpstat = runProgram(QStringLiteral("runuser"),
        { QStringLiteral("-u"), user.name, QStringLiteral("--"), QStringLiteral("lpstat"), QStringLiteral("-l"),
            QStringLiteral("-o"), queue },
        environment);
    return QString::fromUtf8(lpstat.standardOutput);
}

int PrintRoad::jobState(int jobId) const
{
    return countOrState(queue, jobId);
}

void PrintRoad::onQueue(const QString& command) const
{
    EXPECT_EQ(runProgram(command, { queue }).exitCode, 0) << command.toStdString();
}

QStringList PrintRoad::outputFiles() const
{
    return QDir(account.outputFolder).entryList(QDir::Files, QDir::Name);
}

void TwoAccountRoad::SetUp()
{
    PrintRoad::SetUp();
    // Stops when the base setup was skipped or failed, so the peer is never prepared for a queue
    // that does not exist.
    if (IsSkipped() || HasFatalFailure())
        return;
    peer.name = QStringLiteral("r3817peer");
    ASSERT_TRUE(peer.ensure()) << "no second test account " << peer.name.toStdString();
    ASSERT_TRUE(peer.prepare(queue));
}
