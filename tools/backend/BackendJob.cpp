/*
 * Masks control bytes in text sent to the scheduler, and turns a page count into PAGE lines and a
 * state message.
 */
#include "backend/BackendJob.h"

#include <cstdio>

std::string printable(const std::string& text)
{
    std::string safe = text;
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            c = '?';
    }
    return safe;
}

void reportPages(int& pagesDone, int pages)
{
    // No document has more; a count beyond it is not passed on.
    constexpr int kMostPages = 100000;
    if (pages <= pagesDone || pages > kMostPages)
        return;
    // With pagesDone 2 and pages 5, PAGE lines for 3, 4 and 5 are printed and pagesDone becomes 5;
    // a repeated or lower count prints nothing.
    for (int page = pagesDone + 1; page <= pages; ++page)
        std::fprintf(stderr, "PAGE: %d 1\n", page);
    pagesDone = pages;
    std::fprintf(stderr, "INFO: R3817: %d ページ変換済み\n", pages);
}
