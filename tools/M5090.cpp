// M5090: the mail program. Takes the one slash-separated argument
// FILE/RECIPIENT/NAME/NAME/FLAG// and opens the user's mail composer with the
// file attached and the recipient filled in; without an argument, opens the
// mail program with nothing filled in.

#include "common/ExitCodes.h"
#include "common/Runtime.h"
#include "delivery/MailCompose.h"
#include "platform/QtProcesses.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() > 1) {
        std::fprintf(stderr, "usage: M5090 [FILE/RECIPIENT/NAME/NAME/TRUE//]\n");
        return MailExitCode::BadArgument;
    }
    QtProcesses processes;
    Runtime rt;
    rt.processes = &processes;
    ScopedRuntime installed(rt);
    const MailComposeOutcome outcome = arguments.isEmpty() ? Mail_Compose_Empty() : Mail_Compose(arguments.first());
    if (outcome.status != MailExitCode::Composed)
        std::fprintf(stderr, "M5090: %s\n", outcome.failure.toLocal8Bit().constData());
    return outcome.status;
}
