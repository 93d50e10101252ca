// DecryptPDF: writes a password-protected PDF without its protection.
// Usage: DecryptPDF --help, and the README's "The PDF tools".

#include "pdf/PdfToolRun.h"

#include <optional>

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, kDecryptPdfHelp))
        return *answered;
    return runDecryptPDF({ argv + 1, argv + argc });
}
