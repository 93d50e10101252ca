#pragma once

#include "platform/PrintJobIdentity.h"

#include <optional>
#include <string>
#include <string_view>

// The first line the backend sends the session agent (the protocol is
// described in tools/r3817-agent.cpp), taken apart. Plain C++ like the checks
// it uses, so that it can be tried on any bytes.

struct AgentHello {
    std::string jobId; // "" when unknown (version 1, or "-")
    std::string queue; // "" when unknown
    std::string title; // cleaned (Clean_Job_Title); "" before version 3
    std::string program; // an absolute path; "" for the R3817 beside the agent
};

// The next blank-ended word of the line from `at` on, `at` moved past it.
inline std::string_view Agent_Hello_Word(std::string_view line, size_t& at)
{
    const size_t blank = line.find(' ', at);
    const std::string_view word
        = line.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at);
    at = blank == std::string_view::npos ? line.size() : blank + 1;
    return word;
}

// What the line asks for; nothing when it is not a hello of version 1 to 3,
// names a job id or queue that is not valid, a title that is not hexadecimal
// digits, or a program path that is not absolute.
inline std::optional<AgentHello> Agent_Hello_Parse(std::string_view line)
{
    constexpr std::string_view hello = "R3817-AGENT ";
    if (line.substr(0, hello.size()) != hello)
        return std::nullopt;
    size_t at = hello.size();
    const std::string_view version = Agent_Hello_Word(line, at);
    AgentHello request;
    if (version == "2" || version == "3") {
        const std::string_view jobId = Agent_Hello_Word(line, at);
        const std::string_view queue = Agent_Hello_Word(line, at);
        const bool unknown = jobId == "-" && queue == "-";
        if (!unknown && (!Valid_Job_Id(jobId) || !Valid_Queue_Name(queue)))
            return std::nullopt;
        if (!unknown) {
            request.jobId = jobId;
            request.queue = queue;
        }
        if (version == "3") {
            std::optional<std::string> title = Title_From_Field(Agent_Hello_Word(line, at));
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
