// r3817-agent: the session side of the R3817 output printer.
//
// Runs in the user's graphical session (started by its autostart entry) and
// listens on $XDG_RUNTIME_DIR/r3817-agent.socket. The printer backend,
// become the job's user, hands each job to it; the agent runs R3817 here, in
// the session, so that the program's window appears to the user.
//
// The protocol (its words in platform/AgentProtocol.h), version 3, one job
// per connection:
//   backend -> agent   "R3817-AGENT 3 <job id> <queue> <title> <absolute
//                      path of R3817>\n" (job id and queue "-" when
//                      unknown; the title's bytes in hexadecimal digits, "-"
//                      when none; an empty path: the R3817 beside the
//                      agent), then the job until the backend shuts down
//                      its side
//   agent -> backend   "PAGES <n>\n" lines while R3817 converts (the pages
//                      done so far; R3817_STATUS_PAGES tells R3817 that
//                      the agent reads them), then "<exit status of
//                      R3817>\n" as soon as R3817 reports it, else once
//                      R3817 has ended; -1 when it could not be started or
//                      did not end by itself. The backend skips lines it
//                      does not know before the status.
// Version 2, from an older backend, is version 3 without the title; version 1
// is "R3817-AGENT 1 <path>\n": the job is then run without a job id and
// queue. R3817 gets those in R3817_JOB_ID, R3817_QUEUE and R3817_JOB_TITLE.
//
// R3817 reports its status on a socket named in R3817_STATUS_FD as soon as
// the job's result is complete, before its window opens; the agent answers
// the backend then, and the job ends while the window stays open in the
// session, apart from the queue: it is the user's to close, and an open
// window holds no later job, the user's or anyone's. An R3817 that reports
// nothing is answered for once it has ended. The backend hanging up before
// the answer (the job was cancelled) stops R3817. A connection from another
// user is closed unanswered. Jobs are run one after another up to their
// answer; a connection made meanwhile waits in the backlog.

#include "platform/AgentProtocol.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr size_t kHelloLimit = 4096;
// How long a connection may take to say what it wants.
constexpr time_t kHelloSeconds = 30;
// How often a running job looks whether its backend is still there, and how
// long R3817 may take to stop once asked.
constexpr int kWatchMs = 200;
constexpr int kStopMs = 10000;

// What a connection asks for: the program, and the job it converts (no
// queue and id from a version 1 backend, no title before version 3).
struct JobRequest {
    QString program;
    QString queue;
    QString jobId;
    QString title;
};

// The socket's path, for the termination handler to remove.
sockaddr_un listenAddress {};

void removeSocketAndEnd(int)
{
    unlink(listenAddress.sun_path);
    _exit(0);
}

void setReceiveTimeout(int socket, time_t seconds)
{
    const timeval timeout { seconds, 0 };
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

bool someoneListens(const sockaddr_un& address)
{
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answered
        = probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0)
        close(probe);
    return answered;
}

// The runtime folder must be this user's own: nobody else may reach into it.
bool privateFolder(const char* folder)
{
    struct stat info { };
    return folder && folder[0] == '/' && stat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The listening socket, readable and writable by this user only; -1 when
// it cannot be made. Sets `alreadyServed` when another agent listens there.
int listenInRuntimeFolder(bool& alreadyServed)
{
    alreadyServed = false;
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (!privateFolder(folder)) {
        std::fputs("r3817-agent: XDG_RUNTIME_DIR is not a folder of this user's only.\n", stderr);
        return -1;
    }
    const std::string path = std::string(folder) + '/' + kAgentSocketName;
    if (path.size() >= sizeof listenAddress.sun_path) {
        std::fprintf(stderr, "r3817-agent: %s is too long a socket path.\n", path.c_str());
        return -1;
    }
    listenAddress.sun_family = AF_UNIX;
    std::memcpy(listenAddress.sun_path, path.c_str(), path.size() + 1);

    struct stat existing { };
    if (lstat(path.c_str(), &existing) == 0) {
        if (someoneListens(listenAddress)) {
            alreadyServed = true;
            return -1;
        }
        // What a former agent left behind is replaced; anything else stays.
        if (!S_ISSOCK(existing.st_mode) || existing.st_uid != getuid() || unlink(path.c_str()) != 0) {
            std::fprintf(stderr, "r3817-agent: %s is in the way.\n", path.c_str());
            return -1;
        }
    }

    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const mode_t oldMask = umask(0177);
    const bool bound
        = listener >= 0 && bind(listener, reinterpret_cast<const sockaddr*>(&listenAddress), sizeof listenAddress) == 0;
    umask(oldMask);
    if (!bound || chmod(path.c_str(), 0600) != 0 || listen(listener, 16) != 0) {
        std::fprintf(stderr, "r3817-agent: Unable to listen on %s: %s\n", path.c_str(), std::strerror(errno));
        if (listener >= 0)
            close(listener);
        return -1;
    }
    return listener;
}

// The job's first line, read up to its end and no further (the job
// follows); "" when there is none within the limits.
std::string readHelloLine(int connection)
{
    setReceiveTimeout(connection, kHelloSeconds);
    std::string line;
    char c = 0;
    while (line.size() < kHelloLimit) {
        const ssize_t got = read(connection, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            break;
        line += c;
    }
    // R3817 reads the job at its own pace.
    setReceiveTimeout(connection, 0);
    return c == '\n' ? line : std::string();
}

// What the connection asks for; no program when the line is not ours.
JobRequest readRequest(int connection)
{
    const std::optional<AgentHello> hello = agentHelloParse(readHelloLine(connection));
    if (!hello)
        return {};
    JobRequest request;
    request.jobId = QString::fromStdString(hello->jobId);
    request.queue = QString::fromStdString(hello->queue);
    request.title = QString::fromStdString(hello->title);
    request.program = hello->program.empty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/R3817")
                                             : QString::fromStdString(hello->program);
    return request;
}

// The backend has closed its end: the job was cancelled.
bool backendHungUp(int connection)
{
    pollfd watched { connection, 0, 0 };
    return poll(&watched, 1, 0) > 0 && (watched.revents & (POLLHUP | POLLERR)) != 0;
}

// Stops the program (SIGTERM, then SIGKILL) for a job that was cancelled.
int stopCancelled(QProcess& process)
{
    std::fputs("r3817-agent: The job was cancelled; stopping R3817.\n", stderr);
    process.terminate();
    if (!process.waitForFinished(kStopMs))
        process.kill();
    process.waitForFinished(-1);
    return -1;
}

// The program's exit status once it has ended; stops it when the backend
// hangs up meanwhile.
int exitStatusOnceEnded(QProcess& process, int connection)
{
    while (!process.waitForFinished(kWatchMs)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (backendHungUp(connection))
            return stopCancelled(process);
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The status the program reports on `channel` as soon as the job's result is
// complete; its exit status when it ends without reporting one (an older
// R3817). The progress lines before it go on to the backend. Stops the
// program when the backend hangs up first.
int reportedStatus(QProcess& process, int channel, int connection)
{
    std::string line;
    for (;;) {
        pollfd watched[] = { { channel, POLLIN, 0 }, { connection, 0, 0 } };
        if (poll(watched, 2, kWatchMs) < 0 && errno != EINTR)
            break;
        if ((watched[1].revents & (POLLHUP | POLLERR)) != 0)
            return stopCancelled(process);
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        char c = 0;
        const ssize_t got = read(channel, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || line.size() > kStatusLineLimit)
            break;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (pagesLineCount(line)) {
            line += '\n';
            send(connection, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            line.clear();
            continue;
        }
        const std::optional<long> status = statusLineNumber(line);
        if (status && *status >= 0 && *status <= 255)
            return static_cast<int>(*status);
        break;
    }
    return exitStatusOnceEnded(process, connection);
}

// The programs whose job has ended but whose window is still open in the
// session; each is let go once it ends.
void keepUntilEnded(std::unique_ptr<QProcess> process)
{
    QProcess* running = process.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
}

// Runs the program in this session with the connection as its standard
// input, and answers its exit status as soon as it reports it (the window
// it then opens stays, apart from the job), else once it has ended. Stops
// it when the backend hangs up before that.
int runWithJob(const JobRequest& request, int connection)
{
    int statusPair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, statusPair) != 0) {
        std::fprintf(stderr, "r3817-agent: Unable to make a status channel: %s\n", std::strerror(errno));
        return -1;
    }
    const int channel = statusPair[0];
    const int programEnd = statusPair[1];
    auto process = std::make_unique<QProcess>();
    process->setProgram(request.program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable :
        { kQueueVariable, kJobIdVariable, kJobTitleVariable, kStatusFdVariable, kStatusPagesVariable })
        environment.remove(QString::fromLatin1(variable));
    if (!request.queue.isEmpty()) {
        environment.insert(QString::fromLatin1(kQueueVariable), request.queue);
        environment.insert(QString::fromLatin1(kJobIdVariable), request.jobId);
    }
    if (!request.title.isEmpty())
        environment.insert(QString::fromLatin1(kJobTitleVariable), request.title);
    environment.insert(QString::fromLatin1(kStatusFdVariable), QString::number(programEnd));
    environment.insert(QString::fromLatin1(kStatusPagesVariable), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->setChildProcessModifier([connection, programEnd] {
        dup2(connection, STDIN_FILENO);
        fcntl(programEnd, F_SETFD, 0);
    });
    process->start();
    close(programEnd);
    int status = -1;
    if (process->waitForStarted(-1))
        status = reportedStatus(*process, channel, connection);
    else
        std::fprintf(
            stderr, "r3817-agent: %s: %s\n", qUtf8Printable(request.program), qUtf8Printable(process->errorString()));
    close(channel);
    if (process->state() != QProcess::NotRunning)
        keepUntilEnded(std::move(process));
    return status;
}

void serveOne(int listener)
{
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return;
    ucred peer {};
    socklen_t peerSize = sizeof peer;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != getuid()) {
        std::fprintf(stderr, "r3817-agent: Refused a connection of uid %ld.\n", static_cast<long>(peer.uid));
        close(connection);
        return;
    }
    const JobRequest request = readRequest(connection);
    if (request.program.isEmpty()) {
        std::fputs("r3817-agent: Refused a connection that is no print job.\n", stderr);
        close(connection);
        return;
    }
    const std::string reply = statusLine(runWithJob(request, connection));
    send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(connection);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    bool alreadyServed = false;
    const int listener = listenInRuntimeFolder(alreadyServed);
    if (alreadyServed)
        return 0;
    if (listener < 0)
        return 1;

    struct sigaction termination { };
    termination.sa_handler = removeSocketAndEnd;
    sigemptyset(&termination.sa_mask);
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaction(signal, &termination, nullptr);

    QSocketNotifier incoming(listener, QSocketNotifier::Read);
    QObject::connect(&incoming, &QSocketNotifier::activated, [listener] { serveOne(listener); });
    return app.exec();
}
