#pragma once

// What the backend's parts share about the job it runs.

#include <string>

#include <sys/types.h>

// The exit status of a program that did not end by itself.
constexpr int kNoExitStatus = -1;

// The account a job runs for, checked before anything runs for it.
struct JobUser {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;
    std::string home;
};

// The job being converted: its id and the queue it came through, both
// empty when the scheduler did not name them properly; its title, cleaned.
struct QueuedJob {
    std::string id;
    std::string queue;
    std::string title;
};

// Text from the job or from the program, made safe for the scheduler: it
// reads our standard error line by line, and a line of its own (PPD:, ATTR:,
// STATE:) must never come from there.
std::string printable(const std::string& text);

// The conversion's progress, as the scheduler shows it (lpstat, the print
// dialog, page_log): a PAGE: line for each page done since `pagesDone`, and
// the count in the job's state message.
void reportPages(int& pagesDone, int pages);
