#include "pdf/PdfToolRun.h"

#include "common/ExitCodes.h"
#include "pdf/PdfFileWork.h"
#include "pdf/PdfToolCommands.h"

#include <cstdio>
#include <variant>

namespace {

const char kConcatUsage[]
    = "usage: ConcatPDF /security 128|256 USER MASTER [printing] [modify-contents] [copy] [modify-annotations]"
      " /outfile OUT IN\n"
      "       ConcatPDF /outfile OUT A B\n"
      "       ConcatPDF /outfile OUT IN#FIRST-LAST\n"
      "       ConcatPDF /password PASSWORD /outfile OUT IN#FIRST-LAST\n"
      "A password given as - is read from standard input, one line for each, in order.\n";
const char kDecryptUsage[] = "usage: DecryptPDF /password MASTER IN OUT\n"
                             "A password given as - is read from standard input.\n";

struct ConcatWork {
    PdfToolOutcome operator()(const EncryptRequest& request) const { return Encrypt_Pdf(request); }
    PdfToolOutcome operator()(const JoinRequest& request) const { return Join_Pdfs(request); }
    PdfToolOutcome operator()(const PageRangeRequest& request) const { return Extract_Pages(request); }
};

void printReason(const char* program, QString reason)
{
    reason.replace(u'\n', u' ');
    std::fprintf(stderr, "%s: %s\n", program, reason.toLocal8Bit().constData());
}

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

int Run_ConcatPDF(const std::vector<std::string>& arguments)
{
    const ReadCommand<ConcatRequest> command = Read_ConcatPDF(arguments, Stdin_Line);
    if (!command.request)
        return refusedUsage("ConcatPDF", command.problem, kConcatUsage);
    return reported("ConcatPDF", std::visit(ConcatWork {}, *command.request));
}

int Run_DecryptPDF(const std::vector<std::string>& arguments)
{
    const ReadCommand<DecryptRequest> command = Read_DecryptPDF(arguments, Stdin_Line);
    if (!command.request)
        return refusedUsage("DecryptPDF", command.problem, kDecryptUsage);
    return reported("DecryptPDF", Decrypt_Pdf(*command.request));
}
