/*
 * Checks Agent_Hello_Parse on lines that start with R3817-AGENT and a version: versions 1 to 3 are
 * read field by field, with "-" standing for an empty field, while malformed lines and other
 * versions give no value.
 */
#include "platform/AgentHello.h"

#include <gtest/gtest.h>

TEST(AgentHello, ReadsEachVersion)
{
    struct Case {
        std::string_view line;
        AgentHello expected;
    };
    // Version 2 has no title and lets the program run to the line's end, blanks included; version
    // 1 carries only the program, which may be absent.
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
        const std::optional<AgentHello> hello = Agent_Hello_Parse(c.line);
        ASSERT_TRUE(hello.has_value());
        EXPECT_EQ(hello->jobId, c.expected.jobId);
        EXPECT_EQ(hello->queue, c.expected.queue);
        EXPECT_EQ(hello->title, c.expected.title);
        EXPECT_EQ(hello->program, c.expected.program);
    }
}

TEST(AgentHello, RefusesWhatIsNotOurs)
{
    // Among the refused lines: a lowercase prefix, version 4, a version 1 program with no leading
    // slash, a queue holding a slash, and a ten-digit job id.
    for (const std::string_view line :
        { "", "R3817-AGENT", "r3817-agent 1 /x", "R3817-AGENT 4 1 q - /x", "R3817-AGENT 1 R3817",
            "R3817-AGENT 3 0 q - /x", // job ids start from 1
            "R3817-AGENT 3 - q - /x", // a queue without its job id
            "R3817-AGENT 3 1 a/b - /x", "R3817-AGENT 3 1 q 4 /x", "R3817-AGENT 3 1 q 4G /x",
            "R3817-AGENT 2 1234567890 q /x" }) {
        SCOPED_TRACE(std::string(line));
        EXPECT_FALSE(Agent_Hello_Parse(line).has_value());
    }
}
