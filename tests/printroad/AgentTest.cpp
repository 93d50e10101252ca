// The session agent, started as the test account the way its autostart entry
// starts it, with the backend handing it jobs for a stand-in of R3817 (R3817
// itself would wait for its window to be closed).

#include "printroad/RoadSupport.h"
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
#include <cstring>
#include <memory>
#include <thread>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class Agent : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!runningAsRoot())
            GTEST_SKIP() << "the agent test starts programs as another user";
        ASSERT_TRUE(account.ensure());
        ASSERT_TRUE(account.prepare(kNoSuchQueue));
        standIn.giveTo(account.uid, account.gid);
        // The backend looks for the agent in the user's runtime folder, which
        // a login would have made.
        runtimeFolder = QStringLiteral("/run/user/%1").arg(account.uid);
        madeRuntimeFolder = !QDir(runtimeFolder).exists();
        ASSERT_TRUE(QDir().mkpath(runtimeFolder));
        account.giveToUser(runtimeFolder);
        QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        socketPath = runtimeFolder + QStringLiteral("/r3817-agent.socket");
        agent = startAgent();
        ASSERT_TRUE(waitForSocket());
    }

    void TearDown() override
    {
        for (QProcess* running : { agent.get(), secondAgent.get() }) {
            if (running && running->state() != QProcess::NotRunning) {
                running->terminate();
                running->waitForFinished();
            }
        }
        if (madeRuntimeFolder)
            QDir(runtimeFolder).removeRecursively();
    }

    // The agent as the test account in its session: the runtime folder, and
    // a display (offscreen), so that R3817 believes it can show its window.
    std::unique_ptr<QProcess> startAgent() const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : { "KRV_ROOT", "DISPLAY", "WAYLAND_DISPLAY" })
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("HOME"), account.home);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(account.home);
        const uid_t uid = account.uid;
        const gid_t gid = account.gid;
        process->setChildProcessModifier([uid, gid] {
            if (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                _exit(127);
        });
        process->start(QStringLiteral(R3817_BIN "/r3817-agent"), {});
        return process;
    }

    // Waits until the agent's socket is there: a new one when `left` is the
    // one a former agent left behind (a new file may reuse its inode).
    bool waitForSocket(const struct stat* left = nullptr) const
    {
        using namespace std::chrono;
        const auto giveUp = steady_clock::now() + seconds(20);
        struct stat info { };
        const auto same = [&] {
            return left && info.st_ino == left->st_ino && info.st_ctim.tv_sec == left->st_ctim.tv_sec
                && info.st_ctim.tv_nsec == left->st_ctim.tv_nsec;
        };
        while (lstat(QFile::encodeName(socketPath).constData(), &info) != 0 || same()) {
            if (steady_clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(milliseconds(20));
        }
        return true;
    }

    // The backend as CUPS runs it, for a job of the test account.
    Ran backend(const QString& job, const QString& deviceUri) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DEVICE_URI"), deviceUri);
        return runProgram(QStringLiteral(R3817_BIN "/r3817-backend"),
            { QStringLiteral("7"), account.name, QStringLiteral("t"), QStringLiteral("1"), QString() }, environment,
            job);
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
    QString runtimeFolder;
    bool madeRuntimeFolder = false;
    QString socketPath;
    std::unique_ptr<QProcess> agent;
    std::unique_ptr<QProcess> secondAgent;
    QByteArray agentOutput;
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
    EXPECT_TRUE(environment.contains("XDG_RUNTIME_DIR=" + runtimeFolder.toUtf8()));

    standIn.endWith("3");
    const Ran failed = backend(job, standIn.deviceUri());
    EXPECT_EQ(failed.exitCode, CUPS_BACKEND_CANCEL);
    EXPECT_TRUE(failed.standardError.contains("ERROR: R3817 ended with status 3"))
        << failed.standardError.toStdString();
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
    secondAgent = startAgent();
    ASSERT_TRUE(secondAgent->waitForFinished(20000));
    EXPECT_EQ(secondAgent->exitCode(), 0);

    // Killed without a chance to clean up, the agent leaves its socket.
    struct stat left { };
    ASSERT_EQ(lstat(QFile::encodeName(socketPath).constData(), &left), 0);
    agent->kill();
    agent->waitForFinished();
    agent = startAgent();
    ASSERT_TRUE(waitForSocket(&left));

    EXPECT_EQ(backend(samplePath(QStringLiteral("letter.ps")), standIn.deviceUri()).exitCode, CUPS_BACKEND_OK);
    EXPECT_TRUE(standIn.recorded("environment").contains("QT_QPA_PLATFORM=offscreen"));
}

} // namespace
