#include "platform/StatusChannel.h"

#include "platform/PrintJobIdentity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Everything the other end of the channel has got, once the reporting end
// is closed.
std::string received(int end)
{
    std::string text;
    char buffer[16];
    for (ssize_t got; (got = read(end, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

} // namespace

TEST(StatusChannel, ReportsOnceOnTheSocketNamedAndKeepsItFromChildren)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    setenv(kStatusFdVariable, std::to_string(pair[1]).c_str(), 1);

    StatusChannel channel = StatusChannel::take();
    EXPECT_EQ(std::getenv(kStatusFdVariable), nullptr);
    EXPECT_EQ(fcntl(pair[1], F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    channel.report(3);
    channel.report(0);
    EXPECT_EQ(fcntl(pair[1], F_GETFD), -1) << "the reporting end stays open";
    EXPECT_EQ(received(pair[0]), "3\n");
    close(pair[0]);
}

// Whatever else the variable names is left alone, and nothing is written.
TEST(StatusChannel, AnythingButAnOpenStreamSocketIsLeftAlone)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    int datagrams[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, datagrams), 0);
    const std::string cases[]
        = { "", "1", "2", "-4", "4x", "99999", std::to_string(pipeEnds[1]), std::to_string(datagrams[1]) };
    for (const std::string& named : cases) {
        SCOPED_TRACE(named);
        setenv(kStatusFdVariable, named.c_str(), 1);
        StatusChannel channel = StatusChannel::take();
        EXPECT_EQ(std::getenv(kStatusFdVariable), nullptr);
        channel.report(0);
    }
    for (int fd : { pipeEnds[1], datagrams[1] })
        EXPECT_EQ(fcntl(fd, F_GETFD), 0) << fd;
    close(pipeEnds[1]);
    close(datagrams[1]);
    EXPECT_EQ(received(pipeEnds[0]), "");
    EXPECT_EQ(fcntl(datagrams[0], F_SETFL, O_NONBLOCK), 0);
    EXPECT_EQ(received(datagrams[0]), "");
    close(pipeEnds[0]);
    close(datagrams[0]);
}
