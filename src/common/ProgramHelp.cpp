/*
 * Answers --help or --version printed on standard output when that word is the only argument, and
 * answers no value otherwise so that the caller goes on normally.
 */
#include "common/ProgramHelp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::optional<int> answerHelpOrVersion(int argc, const char* const* argv, const ProgramHelp& help)
{
    // Any other argument count, even --help followed by more words, is left to the caller.
    if (argc != 2)
        return std::nullopt;
    const char* word = argv[1];
    if (std::strcmp(word, "--version") == 0) {
        // The tools name the system they belong to.
        if (std::strcmp(help.name, "R3817") == 0)
            std::printf("R3817 %s\n", R3817_VERSION);
        else
            std::printf("%s (R3817) %s\n", help.name, R3817_VERSION);
        return EXIT_SUCCESS;
    }
    if (std::strcmp(word, "--help") != 0)
        return std::nullopt;
    // Usage and summary come first, then the two fixed option lines and the manual page's name.
    std::printf("%s\n%s\n"
                "  --help     show this help and end\n"
                "  --version  show the version and end\n"
                "\n"
                "Exit statuses, files and environment: man %s\n",
        help.usage, help.summary, help.name);
    return EXIT_SUCCESS;
}
