// ConcatPDF: encrypts a PDF, joins two, or extracts a range of pages.
// Usage: ConcatPDF --help, and the README's "The PDF tools".

#include "pdf/PdfToolRun.h"

#include <optional>

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, kConcatPdfHelp))
        return *answered;
    return runConcatPDF({ argv + 1, argv + argc });
}
