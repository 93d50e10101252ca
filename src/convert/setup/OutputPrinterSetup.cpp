/*
 * Makes sure a print queue exists whose device sends jobs to this program, and runs a root-only
 * setup script when none does. outputQueueExists scans the printer queues, and setupScript picks
 * the build tree's script or the installed one. outputPrinterSetup runs that script through pkexec
 * with the queue name and this program's path. A failure goes to reportFailure, and a missing
 * pkexec is answered with the command to run by hand.
 */
#include "convert/setup/OutputPrinterSetup.h"

#include "common/ErrorReport.h"
#include "common/MsgBox.h"
#include "common/Process.h"
#include "common/Services.h"
#include "convert/ToolFailure.h"
#include "platform/BuildTree.h"
#include "platform/Printers.h"
#include "platform/Ui.h"

#include <QCoreApplication>

namespace {

const QString kConfirm = QStringLiteral("確認");

bool outputQueueExists(const Services& services)
{
    Printers* printers = services.printers;
    // Without a printer service no queue can be seen, so the setup always goes on to run.
    if (!printers)
        return false;
    for (const Printers::Printer& queue : printers->printers()) {
        // A queue is recognised by its device port prefix, not its name, so a renamed queue still
        // counts and prevents a second one.
        if (queue.port.startsWith(QStringLiteral("r3817:")))
            return true;
    }
    return false;
}

// The set-up script of the sources a build-tree program was built from, else
// the installed one.
QString setupScript()
{
    return buildOrInstalled(QStringLiteral(R3817_SOURCE_PRINTER_SETUP), QStringLiteral(R3817_PRINTER_SETUP));
}

} // namespace

void outputPrinterSetup(const Services& services, const SetupStatus& status)
{
    if (outputQueueExists(services))
        return;
    status(QStringLiteral(" 出力プリンタの設定..."));
    const QString pkexec = Search_path(services, QStringLiteral("pkexec"));
    // pkexec runs the script given as its first argument, with the queue name and this program's
    // path after it; when pkexec is missing, the same list is shown as the command line.
    const QStringList arguments
        = { setupScript(), QString::fromLatin1(kOutputQueue), QCoreApplication::applicationFilePath() };
    if (pkexec.isEmpty()) {
        Msg_Box(services,
            QStringLiteral("pkexec が見つかりません。出力プリンタは root で次を実行して設定してください:\n")
                + commandText(arguments.first(), arguments.mid(1)),
            Ui::YesNo, kConfirm);
        return;
    }
    // No time limit is set, since pkexec waits for the user to authenticate.
    const ProgramRun run = Run_Program(services, pkexec, arguments, RunConditions {});
    if (!run.succeeded()) {
        const ToolOutcome outcome = runOutcome(run);
        reportFailure(services,
            { outcome.number,
                QStringLiteral(
                    "出力プリンタを設定できませんでした。管理者として認証してから、もう一度実行してください。"),
                outcome.description },
            QStringLiteral("Output_Printer_Setup : ") + commandText(pkexec, arguments));
    }
}
