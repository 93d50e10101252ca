#pragma once

#include <optional>

// --help and --version, answered alike by every program of ours. Only a
// command line of that one word asks for them; any other stays the
// program's own, so that a document named "--help" is given as "./--help".
struct ProgramHelp {
    const char* name; // the program's name, "ConcatPDF"
    const char* usage; // its usage lines, the same its refusals print, each ended by a line feed
    const char* summary; // what it does, in a few lines, each ended by a line feed
};

// The help (usage, summary, options and the manual page to read) or the name
// and version on standard output, and the exit status 0, when the arguments
// after the program's name are "--help" or "--version"; nothing otherwise.
std::optional<int> answerHelpOrVersion(int argc, const char* const* argv, const ProgramHelp& help);
