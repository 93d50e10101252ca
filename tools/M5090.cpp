// M5090: the mail program. Takes the one slash-separated argument
// FILE/RECIPIENT/NAME/NAME/FLAG// and opens the user's mail composer with the
// file attached and the recipient filled in; without an argument, opens the
// mail program with nothing filled in.

#include "common/ExitCodes.h"
#include "common/ProgramHelp.h"
#include "common/Services.h"
#include "delivery/MailCompose.h"
#include "platform/QtProcesses.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>

namespace {

const ProgramHelp kHelp {
    "M5090",
    "usage: M5090 [FILE/RECIPIENT/NAME/NAME/TRUE//]\n",
    "Opens the desktop's mail composer (xdg-email) with FILE attached, NAME as\n"
    "the subject and RECIPIENT (may be empty) as the addressee; without an\n"
    "argument, the mail program with nothing filled in.\n",
};

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, kHelp))
        return *answered;
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() > 1) {
        std::fputs(kHelp.usage, stderr);
        return MailExitCode::BadArgument;
    }
    QtProcesses processes;
    Services services;
    services.processes = &processes;
    const MailComposeOutcome outcome
        = arguments.isEmpty() ? mailComposeEmpty(services) : mailCompose(services, arguments.first());
    if (outcome.status != MailExitCode::Composed)
        std::fprintf(stderr, "M5090: %s\n", outcome.failure.toLocal8Bit().constData());
    if (outcome.status == MailExitCode::BadArgument)
        std::fputs(kHelp.usage, stderr);
    return outcome.status;
}
