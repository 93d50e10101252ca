/*
 * Runs the session agent as a test account, the way a desktop login would. prepare creates the
 * runtime folder and hands it to the account before start launches the agent, which drops to the
 * account's uid and gid. waitForSocket then polls until the agent's socket appears, and stop ends
 * the process. The destructor removes the runtime folder only if prepare created it.
 */
#include "printroad/SessionAgent.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

#include <grp.h>
#include <unistd.h>

SessionAgent::SessionAgent(const TestAccount& account)
    : runtimeFolder(QStringLiteral("/run/user/%1").arg(account.uid))
    , socketPath(runtimeFolder + QStringLiteral("/r3817-agent.socket"))
    , account_(account)
{
}

SessionAgent::~SessionAgent()
{
    if (madeRuntimeFolder_)
        QDir(runtimeFolder).removeRecursively();
}

bool SessionAgent::prepare()
{
    // Checked before mkpath so that a folder an existing login made is never removed by the
    // destructor.
    madeRuntimeFolder_ = !QDir(runtimeFolder).exists();
    if (!QDir().mkpath(runtimeFolder))
        return false;
    account_.giveToUser(runtimeFolder);
    // Owner-only access, mode 0700.
    return QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::unique_ptr<QProcess> SessionAgent::start() const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables are dropped from the test's environment so that the agent's session does not
    // inherit them.
    for (const char* variable : { "KRV_ROOT", "DISPLAY", "WAYLAND_DISPLAY", "R3817_QUEUE", "R3817_JOB_ID" })
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("HOME"), account_.home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(account_.home);
    const uid_t uid = account_.uid;
    const gid_t gid = account_.gid;
    // Runs in the child after fork and before exec. The groups are set first, then the gid, then
    // the uid, because after setuid the process can no longer change its groups. Any failure exits
    // with 127, so the agent program never starts under the test's identity.
    process->setChildProcessModifier([uid, gid] {
        if (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(127);
    });
    process->start(QStringLiteral(R3817_BIN "/r3817-agent"), {});
    return process;
}

bool SessionAgent::waitForSocket(const struct stat* left) const
{
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + seconds(20);
    struct stat info { };
    // A socket counts as unchanged only when its inode and change time both match the one left
    // before; with left null, no socket is the same.
    const auto same = [&] {
        return left && info.st_ino == left->st_ino && info.st_ctim.tv_sec == left->st_ctim.tv_sec
            && info.st_ctim.tv_nsec == left->st_ctim.tv_nsec;
    };
    // Polls every 20 ms for up to 20 s. lstat checks the socket entry itself and does not follow a
    // link.
    while (lstat(QFile::encodeName(socketPath).constData(), &info) != 0 || same()) {
        if (steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
}

void SessionAgent::stop(QProcess* agent)
{
    if (agent && agent->state() != QProcess::NotRunning) {
        // terminate sends SIGTERM; waitForFinished then waits up to Qt's default 30 s.
        agent->terminate();
        agent->waitForFinished();
    }
}
