// The session agent, started as the test account the way its autostart entry
// starts it, with the backend handing it jobs for a stand-in of R3817 (R3817
// itself would wait for its window to be closed).

#include "printroad/RoadSupport.h"
#include "printroad/SessionAgent.h"
#include "printroad/StandIn.h"
#include "printroad/TestAccount.h"
#include "support/RegisteredUser.h"
#include "support/Samples.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cups/backend.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kBackend = QStringLiteral(R3817_BIN "/r3817-backend");

class Agent : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!runningAsRoot())
            GTEST_SKIP() << "the agent test starts programs as another user";
        ASSERT_TRUE(account.ensure());
        ASSERT_TRUE(account.prepare(kNoSuchQueue));
        standIn.giveTo(account.uid, account.gid);
        session = std::make_unique<SessionAgent>(account);
        ASSERT_TRUE(session->prepare());
        socketPath = session->socketPath;
        agent = session->start();
        ASSERT_TRUE(session->waitForSocket());
    }

    void TearDown() override
    {
        // What stayed open (R3817's window, a stand-in) ends with the test.
        for (pid_t left : processesOf(account.uid, { QStringLiteral("R3817"), QStringLiteral("sleep") }))
            kill(left, SIGKILL);
        SessionAgent::stop(agent.get());
        SessionAgent::stop(secondAgent.get());
        session.reset();
        if (!queue.isEmpty())
            runProgram(QStringLiteral("lpadmin"), { QStringLiteral("-x"), queue });
    }

    // The backend as CUPS runs it, for a job of the test account in a queue
    // of the output printer, added on first use (the backend runs jobs only
    // for a queue whose policy the scheduler tells).
    Ran backend(const QString& job, const QString& deviceUri)
    {
        return runProgram(kBackend, backendArguments(), backendEnvironment(deviceUri), job);
    }

    void startBackend(QProcess& process, const QString& job, const QString& deviceUri)
    {
        process.setProcessEnvironment(backendEnvironment(deviceUri));
        process.setStandardInputFile(job);
        process.start(kBackend, backendArguments());
        ASSERT_TRUE(process.waitForStarted());
    }

    QStringList backendArguments() const
    {
        return { QStringLiteral("7"), account.name, QStringLiteral("Agent Job"), QStringLiteral("1"), QString() };
    }

    QProcessEnvironment backendEnvironment(const QString& deviceUri)
    {
        if (queue.isEmpty()) {
            queue = QStringLiteral("r3817-agent-%1").arg(getpid());
            const Ran installed = installPrinter({ queue, QStringLiteral(R3817_BIN "/R3817") });
            EXPECT_EQ(installed.exitCode, 0) << installed.standardError.toStdString();
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DEVICE_URI"), deviceUri);
        environment.insert(QStringLiteral("PRINTER"), queue);
        return environment;
    }

    // The programs (R3817 or its stand-in) running for the account. A
    // stand-in's own forks (a command substitution, its sleep before the
    // exec) bear its name for a moment; only the programs themselves count.
    QList<pid_t> windowsOpen() const
    {
        const QList<pid_t> named = processesOf(account.uid, { QStringLiteral("R3817") });
        QList<pid_t> programs;
        for (const pid_t pid : named) {
            if (!named.contains(parentOf(pid)))
                programs << pid;
        }
        return programs;
    }

    // Sends a request to the agent as the account itself (an older backend,
    // or a stray program of the user's) and answers the agent's reply; ""
    // when it closed the connection unanswered.
    QByteArray requestAsAccount(const QByteArray& request) const
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, path.constData(), path.size() + 1);
        int answer[2];
        if (pipe(answer) != 0)
            return {};
        const uid_t uid = account.uid;
        const gid_t gid = account.gid;
        const pid_t child = fork();
        if (child == 0) {
            close(answer[0]);
            const int peer = socket(AF_UNIX, SOCK_STREAM, 0);
            if (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0
                || connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                _exit(1);
            send(peer, request.constData(), request.size(), MSG_NOSIGNAL);
            shutdown(peer, SHUT_WR);
            char reply[32];
            const ssize_t got = read(peer, reply, sizeof reply);
            if (got > 0) [[maybe_unused]]
                const ssize_t ignored = write(answer[1], reply, got);
            _exit(0);
        }
        close(answer[1]);
        QByteArray reply;
        char buffer[32];
        for (ssize_t got; (got = read(answer[0], buffer, sizeof buffer)) > 0;)
            reply.append(buffer, got);
        close(answer[0]);
        waitpid(child, nullptr, 0);
        return reply;
    }

    // What the agent has written so far, once it holds `text` (or 10 s passed).
    QByteArray agentOutputWith(QProcess& process, const QByteArray& text)
    {
        using namespace std::chrono;
        const auto giveUp = steady_clock::now() + seconds(10);
        while (!agentOutput.contains(text) && steady_clock::now() < giveUp) {
            process.waitForReadyRead(100);
            agentOutput += process.readAllStandardOutput() + process.readAllStandardError();
        }
        return agentOutput;
    }

    TestAccount account;
    StandIn standIn;
    std::unique_ptr<SessionAgent> session;
    QString socketPath;
    std::unique_ptr<QProcess> agent;
    std::unique_ptr<QProcess> secondAgent;
    QByteArray agentOutput;
    QString queue; // the output printer's queue, once a job was handed through it
};

TEST_F(Agent, RunsTheJobInTheSessionAndAnswersHowItEnded)
{
    const QString job = samplePath(QStringLiteral("letter.ps"));
    const Ran ran = backend(job, standIn.deviceUri());
    EXPECT_EQ(ran.exitCode, CUPS_BACKEND_OK) << ran.standardError.toStdString();
    EXPECT_EQ(standIn.recorded("job"), readBytes(job));
    // Started by the agent, the program has the session's environment.
    const QByteArrayList environment = standIn.recorded("environment").split('\n');
    EXPECT_TRUE(environment.contains("QT_QPA_PLATFORM=offscreen"));
    EXPECT_TRUE(environment.contains("XDG_RUNTIME_DIR=" + session->runtimeFolder.toUtf8()));
    // The job's queue and id, as the scheduler named them to the backend.
    EXPECT_TRUE(environment.contains("R3817_QUEUE=" + queue.toUtf8()));
    EXPECT_TRUE(environment.contains("R3817_JOB_ID=7"));
    EXPECT_TRUE(environment.contains("R3817_JOB_TITLE=Agent Job"));

    standIn.endWith("1");
    const Ran failed = backend(job, standIn.deviceUri());
    EXPECT_EQ(failed.exitCode, CUPS_BACKEND_CANCEL);
    EXPECT_TRUE(failed.standardError.contains("ERROR: R3817 ended with status 1"))
        << failed.standardError.toStdString();
}

// The program reports how the job ended as soon as its result is complete,
// and stays (its window open): the backend ends the job at once with that
// status, and the agent serves the next job meanwhile.
TEST_F(Agent, AnswersAsSoonAsTheProgramReportsWhileItsWindowStays)
{
    const QString job = samplePath(QStringLiteral("letter.ps"));
    standIn.reportAndStay("0");
    const Ran first = backend(job, standIn.deviceUri());
    EXPECT_EQ(first.exitCode, CUPS_BACKEND_OK) << first.standardError.toStdString();
    EXPECT_EQ(standIn.recorded("job"), readBytes(job));
    EXPECT_EQ(windowsOpen().size(), 1);

    // The status reported counts, not how the program ends later.
    standIn.reportAndStay("2");
    const Ran second = backend(job, standIn.deviceUri());
    EXPECT_EQ(second.exitCode, CUPS_BACKEND_HOLD) << second.standardError.toStdString();
    EXPECT_EQ(windowsOpen().size(), 2);

    // The session ending leaves the programs to the session.
    SessionAgent::stop(agent.get());
    EXPECT_EQ(windowsOpen().size(), 2);
}

// R3817 itself reports before its main window opens; the window stays in the
// session.
TEST_F(Agent, R3817ReportsBeforeItsWindowOpens)
{
    const Ran ran = backend(samplePath(QStringLiteral("report.ps")), QStringLiteral("r3817:" R3817_BIN "/R3817"));
    EXPECT_EQ(ran.exitCode, CUPS_BACKEND_OK) << ran.standardError.toStdString();
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Quarterly_Report.PDF")).size(), 3);
    const QList<pid_t> windows = windowsOpen();
    ASSERT_EQ(windows.size(), 1);
    const QByteArrayList environment = readBytes(QStringLiteral("/proc/%1/environ").arg(windows.front())).split('\0');
    EXPECT_TRUE(environment.contains("XDG_RUNTIME_DIR=" + session->runtimeFolder.toUtf8()));
}

// The pages R3817 converts reach the scheduler as the backend's PAGE: lines,
// one for each page, and the count in its state message, before the job ends.
TEST_F(Agent, TheSchedulerHearsEachPageR3817Converts)
{
    const Ran ran = backend(samplePath(QStringLiteral("report.ps")), QStringLiteral("r3817:" R3817_BIN "/R3817"));
    EXPECT_EQ(ran.exitCode, CUPS_BACKEND_OK) << ran.standardError.toStdString();
    const QByteArray told = ran.standardError;
    const qsizetype ended = told.indexOf("INFO: Converted\n");
    ASSERT_GE(ended, 0) << told.toStdString();
    qsizetype last = -1;
    for (const QByteArray page : { "PAGE: 1 1\n", "PAGE: 2 1\n", "PAGE: 3 1\n" }) {
        const qsizetype at = told.indexOf(page);
        EXPECT_GT(at, last) << page.toStdString() << told.toStdString();
        EXPECT_LT(at, ended);
        EXPECT_EQ(told.count(page), 1) << page.toStdString();
        last = at;
    }
    EXPECT_EQ(told.count("PAGE: "), 3);
    EXPECT_TRUE(told.contains("INFO: R3817: 3 ページ変換済み\n")) << told.toStdString();
}

// An unregistered user gets the registration window in the session; the job
// waits for it, and cancelling the job (the backend ending) stops R3817.
TEST_F(Agent, RegistrationHappensInTheSessionWhileTheJobWaits)
{
    ASSERT_TRUE(QFile::remove(account.userFolder + QStringLiteral("krv_uid.dat")));
    QProcess waiting;
    startBackend(waiting, samplePath(QStringLiteral("letter.ps")), QStringLiteral("r3817:" R3817_BIN "/R3817"));
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + seconds(20);
    while (windowsOpen().isEmpty() && steady_clock::now() < giveUp)
        std::this_thread::sleep_for(milliseconds(100));
    ASSERT_EQ(windowsOpen().size(), 1);
    EXPECT_FALSE(waiting.waitForFinished(3000));

    waiting.terminate();
    EXPECT_TRUE(waiting.waitForFinished(20000));
    const auto stopped = steady_clock::now() + seconds(20);
    while (!windowsOpen().isEmpty() && steady_clock::now() < stopped)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(windowsOpen(), QList<pid_t>());
}

// R3817 itself, with a print-capture file asking for batch mode so that it
// ends without waiting for its window to be closed.
TEST_F(Agent, ConvertsTheJobWithR3817InTheSession)
{
    const QString target = account.outputFolder + QStringLiteral("Through_Agent.PDF");
    const QString captureFile = account.outputFolder + QStringLiteral("PRINT.WTR");
    ASSERT_TRUE(writeBytes(captureFile, target.toUtf8() + "\nBAT\n"));
    account.giveToUser(captureFile);

    const Ran ran = backend(samplePath(QStringLiteral("report.ps")), QStringLiteral("r3817:" R3817_BIN "/R3817"));
    EXPECT_EQ(ran.exitCode, CUPS_BACKEND_OK) << ran.standardError.toStdString();
    EXPECT_EQ(pdfPageWidths(target).size(), 3);
}

TEST_F(Agent, TakesTheFormerProtocolAndRefusesBadJobFields)
{
    const QByteArray job = '\n' + sampleBytes("letter.ps");
    const QByteArray program = standIn.program().toUtf8();
    const struct {
        QByteArray hello;
        QByteArray queueVariable; // "" when R3817 gets no queue
        QByteArray titleVariable; // "" when R3817 gets no title
    } taken[] = {
        { "R3817-AGENT 1 ", "", "" },
        { "R3817-AGENT 2 - - ", "", "" },
        { "R3817-AGENT 2 9 R3817-road ", "R3817_QUEUE=R3817-road", "" },
        { "R3817-AGENT 3 - - - ", "", "" },
        { "R3817-AGENT 3 9 R3817-road 4A6F62 ", "R3817_QUEUE=R3817-road", "R3817_JOB_TITLE=Job" },
        // A title is cleaned however it came.
        { "R3817-AGENT 3 - - 20E3818207416209 ", "",
            "R3817_JOB_TITLE=\xe3\x81\x82"
            "Ab" },
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.hello.constData());
        standIn.forget();
        EXPECT_EQ(requestAsAccount(c.hello + program + job), "0\n");
        const QByteArrayList environment = standIn.recorded("environment").split('\n');
        EXPECT_EQ(environment.contains("R3817_JOB_ID=9"), !c.queueVariable.isEmpty());
        if (!c.queueVariable.isEmpty())
            EXPECT_TRUE(environment.contains(c.queueVariable));
        else
            EXPECT_FALSE(standIn.recorded("environment").contains("R3817_QUEUE"));
        if (!c.titleVariable.isEmpty())
            EXPECT_TRUE(environment.contains(c.titleVariable));
        else
            EXPECT_FALSE(standIn.recorded("environment").contains("R3817_JOB_TITLE"));
    }
    for (const char* hello : { "R3817-AGENT 2 9x R3817-road ", "R3817-AGENT 2 - R3817-road ",
             "R3817-AGENT 2 9 R3817/road ", "R3817-AGENT 2 9 ", "R3817-AGENT 3 9 R3817-road 4A6 ",
             "R3817-AGENT 3 9 R3817-road Job ", "R3817-AGENT 4 9 R3817-road - " }) {
        SCOPED_TRACE(hello);
        standIn.forget();
        EXPECT_EQ(requestAsAccount(hello + program + job), "");
        EXPECT_FALSE(standIn.ran());
    }
}

TEST_F(Agent, RefusesAPeerOfAnotherUser)
{
    const int peer = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), path.size() + 1);
    ASSERT_EQ(connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const QByteArray job = "R3817-AGENT 1 " + standIn.program().toUtf8() + '\n' + sampleBytes("letter.ps");
    send(peer, job.constData(), job.size(), MSG_NOSIGNAL);
    shutdown(peer, SHUT_WR);
    char reply[16];
    EXPECT_LE(read(peer, reply, sizeof reply), 0);
    close(peer);

    EXPECT_TRUE(agentOutputWith(*agent, "Refused").contains("Refused a connection of uid 0"));
    EXPECT_FALSE(standIn.ran());
    // The agent goes on serving its own user.
    EXPECT_EQ(backend(samplePath(QStringLiteral("letter.ps")), standIn.deviceUri()).exitCode, CUPS_BACKEND_OK);
}

TEST_F(Agent, OneAgentServesAUserAndALeftSocketIsTakenOver)
{
    secondAgent = session->start();
    ASSERT_TRUE(secondAgent->waitForFinished(20000));
    EXPECT_EQ(secondAgent->exitCode(), 0);

    // Killed without a chance to clean up, the agent leaves its socket.
    struct stat left { };
    ASSERT_EQ(lstat(QFile::encodeName(socketPath).constData(), &left), 0);
    agent->kill();
    agent->waitForFinished();
    agent = session->start();
    ASSERT_TRUE(session->waitForSocket(&left));

    EXPECT_EQ(backend(samplePath(QStringLiteral("letter.ps")), standIn.deviceUri()).exitCode, CUPS_BACKEND_OK);
    EXPECT_TRUE(standIn.recorded("environment").contains("QT_QPA_PLATFORM=offscreen"));
}

} // namespace
