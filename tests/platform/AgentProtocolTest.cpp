/*
 * Tests the agent protocol's text lines. agentHelloParse reads the R3817-AGENT hello of versions 1
 * to 3, and agentHelloLine writes a version 3 hello that the parser reads back to the same fields.
 * The status and PAGES lines carry a single whole number. Parsing takes a line without its
 * newline, and writing adds one.
 */
#include "platform/AgentProtocol.h"

#include <gtest/gtest.h>

TEST(AgentProtocol, ReadsEachVersion)
{
    struct Case {
        std::string_view line;
        AgentHello expected;
    };
    // An empty field is read from "-"; version 2 leaves out the title and keeps blanks in the
    // program, and version 1 holds only an optional program.
    const Case cases[] = {
        { "R3817-AGENT 3 42 office 414220 /usr/bin/R3817", { "42", "office", "AB", "/usr/bin/R3817" } },
        { "R3817-AGENT 3 - - - ", { "", "", "", "" } },
        { "R3817-AGENT 3 7 q 0941 /x", { "7", "q", "A", "/x" } }, // the title cleaned of its tab
        { "R3817-AGENT 2 7 office /opt/R3817 with blank", { "7", "office", "", "/opt/R3817 with blank" } },
        { "R3817-AGENT 1 /usr/bin/R3817", { "", "", "", "/usr/bin/R3817" } },
        { "R3817-AGENT 1", { "", "", "", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        const std::optional<AgentHello> hello = agentHelloParse(c.line);
        ASSERT_TRUE(hello.has_value());
        EXPECT_EQ(hello->jobId, c.expected.jobId);
        EXPECT_EQ(hello->queue, c.expected.queue);
        EXPECT_EQ(hello->title, c.expected.title);
        EXPECT_EQ(hello->program, c.expected.program);
    }
}

TEST(AgentProtocol, RefusesWhatIsNotOurs)
{
    // Refused lines include a lowercase prefix, version 4, a version 1 program lacking a leading
    // slash, a queue containing a slash, and a ten-digit job id.
    for (const std::string_view line :
        { "", "R3817-AGENT", "r3817-agent 1 /x", "R3817-AGENT 4 1 q - /x", "R3817-AGENT 1 R3817",
            "R3817-AGENT 3 0 q - /x", // job ids start from 1
            "R3817-AGENT 3 - q - /x", // a queue without its job id
            "R3817-AGENT 3 1 a/b - /x", "R3817-AGENT 3 1 q 4 /x", "R3817-AGENT 3 1 q 4G /x",
            "R3817-AGENT 2 1234567890 q /x" }) {
        SCOPED_TRACE(std::string(line));
        EXPECT_FALSE(agentHelloParse(line).has_value());
    }
}

TEST(AgentProtocol, TheBackendsHelloIsReadBackWhole)
{
    struct Case {
        AgentHello job;
        std::string_view line;
    };
    const Case cases[] = {
        { { "42", "office", "AB", "/usr/bin/R3817" }, "R3817-AGENT 3 42 office 4142 /usr/bin/R3817\n" },
        { { "", "", "", "/opt/R3817 with blank" }, "R3817-AGENT 3 - - - /opt/R3817 with blank\n" },
    };
    for (const Case& c : cases) {
        // An empty job, queue and title are each written as "-", while the program keeps its
        // blanks at the end of the line.
        const std::string line = agentHelloLine(c.job.jobId, c.job.queue, c.job.title, c.job.program);
        EXPECT_EQ(line, c.line);
        // The trailing newline is cut off before parsing, because the parser takes a bare line.
        const std::optional<AgentHello> hello = agentHelloParse(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(hello.has_value()) << line;
        EXPECT_EQ(hello->jobId, c.job.jobId);
        EXPECT_EQ(hello->queue, c.job.queue);
        EXPECT_EQ(hello->title, c.job.title);
        EXPECT_EQ(hello->program, c.job.program);
    }
}

TEST(AgentProtocol, StatusLinesHoldOneWholeNumber)
{
    EXPECT_EQ(statusLine(-1), "-1\n");
    EXPECT_EQ(pagesLine(12), "PAGES 12\n");
    EXPECT_EQ(statusLineNumber("0"), 0);
    EXPECT_EQ(statusLineNumber("-1"), -1);
    EXPECT_EQ(statusLineNumber("300"), 300); // each side checks the range itself
    // Both writers end in a newline; statusLineNumber accepts only the bare number, so "1x", a
    // PAGES line and a trailing space all fail.
    for (const char* line : { "", "1x", "PAGES 3", "1 " })
        EXPECT_FALSE(statusLineNumber(line).has_value()) << line;
}
