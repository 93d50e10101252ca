/*
 * Runs ConcatPDF and DecryptPDF over their arguments. A refused command line prints its problem
 * and the usage and answers BadUsage. An accepted request goes to the qpdf work in PdfFileWork,
 * whose exit code is answered as is, with its reason printed on standard error unless the code is
 * Written.
 */
#include "pdf/PdfToolRun.h"

#include "common/ExitCodes.h"
#include "pdf/PdfFileWork.h"
#include "pdf/PdfToolCommands.h"

#include <cstdio>
#include <variant>

const ProgramHelp kConcatPdfHelp {
    "ConcatPDF",
    "usage: ConcatPDF /security 128|256 USER MASTER [printing] [modify-contents] [copy] [modify-annotations]"
    " /outfile OUT IN\n"
    "       ConcatPDF /outfile OUT A B\n"
    "       ConcatPDF /outfile OUT IN#FIRST-LAST\n"
    "       ConcatPDF /password PASSWORD /outfile OUT IN#FIRST-LAST\n"
    "A password given as - is read from standard input, one line for each, in order.\n",
    "Encrypts IN with AES into OUT, joins the pages of A and B into OUT, or writes\n"
    "pages FIRST to LAST of IN into OUT, on the qpdf library. OUT is replaced only\n"
    "by a whole, checked PDF.\n",
};
const ProgramHelp kDecryptPdfHelp {
    "DecryptPDF",
    "usage: DecryptPDF /password MASTER IN OUT\n"
    "A password given as - is read from standard input.\n",
    "Opens IN with the password and writes it without its protection into OUT,\n"
    "on the qpdf library. OUT is replaced only by a whole, checked PDF.\n",
};

namespace {

// Visitor for std::visit with one overload per ConcatRequest alternative; an alternative without
// an overload stops compilation.
struct ConcatWork {
    PdfToolOutcome operator()(const EncryptRequest& request) const { return encryptPdf(request); }
    PdfToolOutcome operator()(const JoinRequest& request) const { return joinPdfs(request); }
    PdfToolOutcome operator()(const PageRangeRequest& request) const { return Extract_Pages(request); }
};

// Line breaks are flattened so each failure is one standard-error line prefixed with the program
// name, encoded in the local 8-bit encoding.
void printReason(const char* program, QString reason)
{
    reason.replace(u'\n', u' ');
    std::fprintf(stderr, "%s: %s\n", program, reason.toLocal8Bit().constData());
}

// The problem comes first, then the whole usage text.
int refusedUsage(const char* program, const QString& problem, const char* usage)
{
    printReason(program, problem);
    std::fputs(usage, stderr);
    return PdfToolExitCode::BadUsage;
}

int reported(const char* program, const PdfToolOutcome& outcome)
{
    if (outcome.exitCode != PdfToolExitCode::Written)
        printReason(program, outcome.reason);
    return outcome.exitCode;
}

} // namespace

int runConcatPDF(const std::vector<std::string>& arguments)
{
    // stdinLine is called only when the command line gives a password as "-".
    const ReadCommand<ConcatRequest> command = readConcatPDF(arguments, stdinLine);
    if (!command.request)
        return refusedUsage("ConcatPDF", command.problem, kConcatPdfHelp.usage);
    return reported("ConcatPDF", std::visit(ConcatWork {}, *command.request));
}

int runDecryptPDF(const std::vector<std::string>& arguments)
{
    const ReadCommand<DecryptRequest> command = readDecryptPDF(arguments, stdinLine);
    if (!command.request)
        return refusedUsage("DecryptPDF", command.problem, kDecryptPdfHelp.usage);
    return reported("DecryptPDF", Decrypt_Pdf(*command.request));
}
