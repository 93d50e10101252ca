/*
 * Tests StatusChannel::take, which reads a descriptor number from an environment variable and
 * clears the variable. It keeps the descriptor only if it is an open stream socket, and marks it
 * close-on-exec. report writes only the first status and then closes the descriptor, and pagesDone
 * writes PAGES lines ahead of it only when the pages variable is non-empty. pagesLineCount parses
 * such lines strictly.
 */
#include "platform/StatusChannel.h"

#include "platform/AgentProtocol.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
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
    // This reads until end of file or an error, so the writing end must already be closed, or the
    // descriptor made non-blocking, or the loop waits.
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
    // The second report finds the descriptor closed and writes nothing, so only "3\n" arrives.
    channel.report(3);
    channel.report(0);
    EXPECT_EQ(fcntl(pair[1], F_GETFD), -1) << "the reporting end stays open";
    EXPECT_EQ(received(pair[0]), "3\n");
    close(pair[0]);
}

// Progress lines go only to an agent that reads them; an older agent takes
// the first line for the status.
TEST(StatusChannel, TellsThePagesDoneBeforeTheStatusOnlyWhenTheAgentReadsThem)
{
    // Progress is written only for "1"; both "" and an unset variable give the status alone. Pages
    // 401, sent after the status, is never written.
    for (const char* reads : { "1", "", static_cast<const char*>(nullptr) }) {
        SCOPED_TRACE(reads ? reads : "unset");
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        setenv(kStatusFdVariable, std::to_string(pair[1]).c_str(), 1);
        if (reads)
            setenv(kStatusPagesVariable, reads, 1);
        else
            unsetenv(kStatusPagesVariable);

        StatusChannel channel = StatusChannel::take();
        EXPECT_EQ(std::getenv(kStatusPagesVariable), nullptr);
        channel.pagesDone(3);
        channel.pagesDone(400);
        channel.report(1);
        channel.pagesDone(401);
        EXPECT_EQ(received(pair[0]), std::string(reads && *reads ? "PAGES 3\nPAGES 400\n1\n" : "1\n"));
        close(pair[0]);
    }
}

TEST(StatusChannel, ProgressLinesAreTakenApartStrictly)
{
    // A line is accepted only as "PAGES " followed by one to nine digits, with no leading zero and
    // nothing after. Zero, ten digits, a sign, a trailing space or any other spelling give
    // nullopt.
    const struct {
        const char* line;
        std::optional<int> count;
    } cases[] = {
        { "PAGES 1", 1 },
        { "PAGES 400", 400 },
        { "PAGES 999999999", 999999999 },
        { "PAGES 0", std::nullopt },
        { "PAGES 012", std::nullopt },
        { "PAGES 1234567890", std::nullopt },
        { "PAGES ", std::nullopt },
        { "PAGES -1", std::nullopt },
        { "PAGES 1 ", std::nullopt },
        { "PAGE 1", std::nullopt },
        { "pages 1", std::nullopt },
        { "0", std::nullopt },
    };
    for (const auto& row : cases)
        EXPECT_EQ(pagesLineCount(row.line), row.count) << row.line;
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
    // Flags of 0 show that close-on-exec was never set on either descriptor.
    for (int fd : { pipeEnds[1], datagrams[1] })
        EXPECT_EQ(fcntl(fd, F_GETFD), 0) << fd;
    // Closing the write ends lets received reach end of file on the pipe.
    close(pipeEnds[1]);
    close(datagrams[1]);
    EXPECT_EQ(received(pipeEnds[0]), "");
    // With O_NONBLOCK the read returns at once when no datagram is queued, instead of waiting.
    EXPECT_EQ(fcntl(datagrams[0], F_SETFL, O_NONBLOCK), 0);
    EXPECT_EQ(received(datagrams[0]), "");
    close(pipeEnds[0]);
    close(datagrams[0]);
}
