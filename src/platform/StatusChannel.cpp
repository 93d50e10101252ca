#include "platform/StatusChannel.h"

#include "platform/AgentProtocol.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

StatusChannel StatusChannel::take()
{
    StatusChannel channel;
    const char* named = std::getenv(kStatusFdVariable);
    const std::string number = named ? named : "";
    const char* pages = std::getenv(kStatusPagesVariable);
    const bool readsPages = pages && std::string(pages) == "1";
    unsetenv(kStatusFdVariable);
    unsetenv(kStatusPagesVariable);
    // The standard descriptors are never it: they are the job and the messages.
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        return channel;
    const int fd = std::atoi(number.c_str());
    struct stat info { };
    int type = 0;
    socklen_t typeSize = sizeof type;
    if (fd <= STDERR_FILENO || fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)
        || getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM
        || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0)
        return channel;
    channel.fd_ = fd;
    channel.pages_ = readsPages;
    return channel;
}

void StatusChannel::pagesDone(int pages)
{
    if (fd_ < 0 || !pages_ || pages <= 0)
        return;
    const std::string line = pagesLine(pages);
    while (send(fd_, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == EINTR) { }
}

void StatusChannel::report(int status)
{
    if (fd_ < 0)
        return;
    const std::string line = statusLine(status);
    // An agent that has gone away must not end this program (no SIGPIPE);
    // so short a line goes whole or not at all.
    while (send(fd_, line.data(), line.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) { }
    close(fd_);
    fd_ = -1;
}
