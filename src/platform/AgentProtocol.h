#pragma once

#include "platform/PrintJobIdentity.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// What the CUPS backend, the session agent (tools/) and R3817 say to each
// other; the exchange as a whole is described in tools/r3817-agent.cpp. Plain
// C++ like the checks it uses, so that it can be tried on any bytes.

// The agent's socket in the user's runtime folder.
inline constexpr char kAgentSocketName[] = "r3817-agent.socket";

// The first line the backend sends, "R3817-AGENT <version> ...": version 3
// names the job, its queue and title; an agent still takes 2 and 1 from an
// older backend.
inline constexpr std::string_view kAgentHelloWord = "R3817-AGENT ";
inline constexpr std::string_view kAgentHelloVersion = "3";

// The descriptor (one end of a stream socket pair) on which R3817, run by
// the session agent, reports its exit status as soon as the job's result is
// complete ("<status>\n", once), so that the job ends while R3817's window
// stays open.
inline constexpr char kStatusFdVariable[] = "R3817_STATUS_FD";
// Set to "1" by an agent that reads progress on that descriptor too: lines
// "PAGES <n>\n" before the status, each time the conversion has done more
// pages. The agent passes them on to the backend in the same form before its
// own status line; a reader skips any line it does not know.
inline constexpr char kStatusPagesVariable[] = "R3817_STATUS_PAGES";
inline constexpr size_t kStatusLineLimit = 32;

// A title as one blank-free word of the session agent's first line: its
// bytes in hexadecimal digits, "-" for none.
inline std::string titleField(std::string_view title)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    if (title.empty())
        return "-";
    std::string field;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        field += digits[byte >> 4];
        field += digits[byte & 0x0f];
    }
    return field;
}

// The title a titleField word holds, cleaned (cleanJobTitle): "" for
// "-", nothing for a word that is not an even number of hexadecimal digits.
inline std::optional<std::string> titleFromField(std::string_view field)
{
    const auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    if (field == "-")
        return std::string();
    if (field.empty() || field.size() % 2 != 0)
        return std::nullopt;
    std::string title;
    for (size_t i = 0; i < field.size(); i += 2) {
        const int high = value(field[i]);
        const int low = value(field[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        title += static_cast<char>(high * 16 + low);
    }
    return cleanJobTitle(title);
}

// The first line the backend sends for a job (version 3): the job id and
// queue ("-" when unknown), the title as a titleField word and the program
// the agent is to run ("" for the R3817 beside the agent).
inline std::string agentHelloLine(
    const std::string& jobId, const std::string& queue, const std::string& title, const std::string& program)
{
    const auto field = [](const std::string& value) { return value.empty() ? std::string("-") : value; };
    return std::string(kAgentHelloWord) + std::string(kAgentHelloVersion) + ' ' + field(jobId) + ' ' + field(queue)
        + ' ' + titleField(title) + ' ' + program + '\n';
}

// The first line taken apart.
struct AgentHello {
    std::string jobId; // "" when unknown (version 1, or "-")
    std::string queue; // "" when unknown
    std::string title; // cleaned (cleanJobTitle); "" before version 3
    std::string program; // an absolute path; "" for the R3817 beside the agent
};

// The next blank-ended word of the line from `at` on, `at` moved past it.
inline std::string_view agentHelloWord(std::string_view line, size_t& at)
{
    const size_t blank = line.find(' ', at);
    const std::string_view word
        = line.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at);
    at = blank == std::string_view::npos ? line.size() : blank + 1;
    return word;
}

// What the line (without its end) asks for; nothing when it is not a hello
// of version 1 to 3, names a job id or queue that is not valid, a title that
// is not hexadecimal digits, or a program path that is not absolute.
inline std::optional<AgentHello> agentHelloParse(std::string_view line)
{
    if (line.substr(0, kAgentHelloWord.size()) != kAgentHelloWord)
        return std::nullopt;
    size_t at = kAgentHelloWord.size();
    const std::string_view version = agentHelloWord(line, at);
    AgentHello request;
    if (version == "2" || version == "3") {
        const std::string_view jobId = agentHelloWord(line, at);
        const std::string_view queue = agentHelloWord(line, at);
        const bool unknown = jobId == "-" && queue == "-";
        if (!unknown && (!validJobId(jobId) || !validQueueName(queue)))
            return std::nullopt;
        if (!unknown) {
            request.jobId = jobId;
            request.queue = queue;
        }
        if (version == "3") {
            std::optional<std::string> title = titleFromField(agentHelloWord(line, at));
            if (!title)
                return std::nullopt;
            request.title = std::move(*title);
        }
    } else if (version != "1") {
        return std::nullopt;
    }
    request.program = line.substr(at);
    if (!request.program.empty() && request.program.front() != '/')
        return std::nullopt;
    return request;
}

// A progress line, "PAGES <pages>\n".
inline std::string pagesLine(int pages)
{
    return "PAGES " + std::to_string(pages) + '\n';
}

// The n of a progress line "PAGES <n>" (without its line end): 1 to 9 digits,
// no leading zero; nothing for any other line.
inline std::optional<int> pagesLineCount(std::string_view line)
{
    constexpr std::string_view word = "PAGES ";
    if (line.substr(0, word.size()) != word)
        return std::nullopt;
    const std::string_view digits = line.substr(word.size());
    if (digits.empty() || digits.size() > 9 || digits.front() == '0')
        return std::nullopt;
    int count = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + (c - '0');
    }
    return count;
}

// The status line, "<status>\n": R3817's exit status to the agent, and the
// agent's answer to the backend (-1: R3817 could not be started or did not
// end by itself).
inline std::string statusLine(int status)
{
    return std::to_string(status) + '\n';
}

// The number a status line (without its end) holds, as strtol reads it;
// nothing when the line is not wholly a number. Each side checks the range.
inline std::optional<long> statusLineNumber(const std::string& line)
{
    char* end = nullptr;
    const long number = std::strtol(line.c_str(), &end, 10);
    if (line.empty() || *end != '\0')
        return std::nullopt;
    return number;
}
