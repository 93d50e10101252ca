#pragma once

#include <string>
#include <string_view>

// Which job of which queue of the output printer a run of R3817 converts.
// The backend passes both to R3817 in these environment variables (and to
// the session agent, which passes them on); every side checks them the same
// way. Plain C++: the backend links nothing but libcups. What the backend,
// the agent and R3817 say to each other is in platform/AgentProtocol.h.

inline constexpr char kQueueVariable[] = "R3817_QUEUE";
inline constexpr char kJobIdVariable[] = "R3817_JOB_ID";
// The job's title as CUPS holds it, which names a job that brings no title
// of its own (a PDF without one).
inline constexpr char kJobTitleVariable[] = "R3817_JOB_TITLE";
inline constexpr size_t kJobTitleLimit = 255;
// A CUPS queue name: 1 to 127 bytes, no blanks, control characters or the
// characters the scheduler refuses in names.
inline bool validQueueName(std::string_view name)
{
    constexpr std::string_view refused = "/\\?'\"#@";
    if (name.empty() || name.size() > 127)
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || refused.find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// A CUPS job id: a positive decimal number of at most 9 digits.
inline bool validJobId(std::string_view id)
{
    if (id.empty() || id.size() > 9 || id.front() == '0')
        return false;
    for (const char c : id) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A job title fit to pass on: control characters removed, blanks at both
// ends trimmed, cut to kJobTitleLimit bytes without splitting a UTF-8
// sequence.
inline std::string cleanJobTitle(std::string_view title)
{
    std::string clean;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f)
            clean += c;
    }
    const size_t first = clean.find_first_not_of(' ');
    clean = first == std::string::npos ? std::string() : clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    if (clean.size() > kJobTitleLimit) {
        size_t end = kJobTitleLimit;
        while (end > 0 && (static_cast<unsigned char>(clean[end]) & 0xc0) == 0x80)
            --end;
        clean.resize(end);
    }
    return clean;
}
