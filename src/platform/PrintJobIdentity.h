#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which job of which queue of the output printer a run of R3817 converts.
// The backend passes both to R3817 in these environment variables (and to
// the session agent, which passes them on); every side checks them the same
// way. Plain C++: the backend links nothing but libcups.

inline constexpr char kQueueVariable[] = "R3817_QUEUE";
inline constexpr char kJobIdVariable[] = "R3817_JOB_ID";
// The job's title as CUPS holds it, which names a job that brings no title
// of its own (a PDF without one).
inline constexpr char kJobTitleVariable[] = "R3817_JOB_TITLE";
inline constexpr size_t kJobTitleLimit = 255;
// The descriptor (one end of a stream socket pair) on which R3817, run by
// the session agent, reports its exit status as soon as the job's result is complete ("<status>\n", once), so
// that the job ends while R3817's window stays open.
inline constexpr char kStatusFdVariable[] = "R3817_STATUS_FD";
// Set to "1" by an agent that reads progress on that descriptor too: lines
// "PAGES <n>\n" before the status, each time the conversion has done more
// pages. The agent passes them on to the backend in the same form before its
// own status line; a reader skips any line it does not know.
inline constexpr char kStatusPagesVariable[] = "R3817_STATUS_PAGES";
inline constexpr size_t kStatusLineLimit = 32;

// The n of a progress line "PAGES <n>" (without its line end): 1 to 9 digits,
// no leading zero; nothing for any other line.
inline std::optional<int> Pages_Line_Count(std::string_view line)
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

// A CUPS queue name: 1 to 127 bytes, no blanks, control characters or the
// characters the scheduler refuses in names.
inline bool Valid_Queue_Name(std::string_view name)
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
inline bool Valid_Job_Id(std::string_view id)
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
inline std::string Clean_Job_Title(std::string_view title)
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

// A title as one blank-free word of the session agent's first line: its
// bytes in hexadecimal digits, "-" for none.
inline std::string Title_Field(std::string_view title)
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

// The title a Title_Field word holds, cleaned (Clean_Job_Title): "" for
// "-", nothing for a word that is not an even number of hexadecimal digits.
inline std::optional<std::string> Title_From_Field(std::string_view field)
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
    return Clean_Job_Title(title);
}
