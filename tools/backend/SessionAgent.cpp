/*
 * Hands a print job to the user's session agent over a Unix socket. connectToAgent finds and
 * checks the socket in the user's runtime folder. runInSession then sends a hello line, streams
 * standard input after it, closes its sending side and reads replies until a status line arrives.
 * Page lines along the way become progress for the scheduler.
 */
#include "backend/SessionAgent.h"

#include "platform/AgentProtocol.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool sendAll(int socket, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer return EPIPE instead of raising SIGPIPE, which would
        // end the backend.
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// One line from the agent, without its end; false when the agent went away
// first or the line is longer than any the agent sends.
bool readAgentLine(int agent, std::string& line)
{
    line.clear();
    char c = 0;
    while (line.size() <= kStatusLineLimit) {
        // Reading one byte at a time takes nothing past the newline from the socket.
        const ssize_t got = read(agent, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
    return false;
}

} // namespace

int connectToAgent(const JobUser& user)
{
    const std::string path = "/run/user/" + std::to_string(user.uid) + "/" + kAgentSocketName;
    struct stat info { };
    // lstat does not follow links, so the path itself must be a socket owned by the user.
    if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != user.uid)
        return -1;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating NUL copied below.
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int agent = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (agent < 0)
        return -1;
    ucred peer {};
    socklen_t peerSize = sizeof peer;
    // SO_PEERCRED gives the uid of the process listening on the socket, which is checked apart
    // from the file's owner.
    if (connect(agent, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || getsockopt(agent, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != user.uid) {
        std::fprintf(stderr, "DEBUG: No session agent answers at %s.\n", path.c_str());
        close(agent);
        return -1;
    }
    return agent;
}

Handoff runInSession(int agent, const std::string& program, const QueuedJob& job, int& status)
{
    const std::string hello = agentHelloLine(job.id, job.queue, job.title, program);
    if (!sendAll(agent, hello.data(), hello.size()))
        return Handoff::NotTaken;
    std::fputs("INFO: Handing the job to the session agent\n", stderr);

    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            std::fprintf(stderr, "ERROR: Unable to read the job: %s\n", std::strerror(errno));
            return Handoff::Lost;
        }
        if (got == 0)
            break;
        if (!sendAll(agent, buffer.data(), static_cast<size_t>(got))) {
            std::fputs("ERROR: The session agent stopped taking the job.\n", stderr);
            return Handoff::Lost;
        }
    }
    // Half-closing tells the agent the job has ended and leaves the socket open for its replies.
    shutdown(agent, SHUT_WR);

    std::string reply;
    int pagesDone = 0;
    for (;;) {
        if (!readAgentLine(agent, reply)) {
            std::fputs("ERROR: The session agent ended without telling how R3817 ended.\n", stderr);
            return Handoff::Lost;
        }
        const std::optional<int> pages = pagesLineCount(reply);
        if (pages) {
            reportPages(pagesDone, *pages);
            continue;
        }
        if (const std::optional<long> number = statusLineNumber(reply)) {
            // A number outside 0 to 255 is no exit status, so it becomes kNoExitStatus.
            status = *number >= 0 && *number <= 255 ? static_cast<int>(*number) : kNoExitStatus;
            return Handoff::Ended;
        }
        // A line of a later agent that this backend does not know.
    }
}
