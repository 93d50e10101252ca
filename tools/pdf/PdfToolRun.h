#pragma once

#include "common/ProgramHelp.h"

#include <string>
#include <vector>

// The programs ConcatPDF and DecryptPDF over the arguments after the program
// name: each answers its exit status (PdfToolExitCode), having printed the
// reason of a failure on standard error.
int runConcatPDF(const std::vector<std::string>& arguments);
int runDecryptPDF(const std::vector<std::string>& arguments);
// Their usage, also printed when a command line is refused, and help.
extern const ProgramHelp kConcatPdfHelp;
extern const ProgramHelp kDecryptPdfHelp;
