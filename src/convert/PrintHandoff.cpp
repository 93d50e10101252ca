/*
 * Prints a document through the user's default printer and waits on the print queue around it, so
 * that the output printer's port can take the job. Shell_Print_File switches the default with
 * DefaultPrinterSwitch, waits through PrinterQueue, and submits through Print_Document, which
 * calls the platform's Printers service and shows notices. handToPrinter writes the print-capture
 * file before any print starts, because the job's process reads the result's name from it. It
 * removes that file only after an automatic print has drained from the queue.
 */
#include "convert/PrintHandoff.h"

#include "common/ErrorReport.h"
#include "common/FileNames.h"
#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Services.h"
#include "common/Shell.h"
#include "common/Wait.h"
#include "convert/CaptureFile.h"
#include "convert/PrinterQueue.h"
#include "convert/PrinterSwitch.h"
#include "convert/SpreadsheetPrint.h"
#include "platform/Printers.h"
#include "platform/Ui.h"

#include <algorithm>

namespace {

const QString kConfirm = QStringLiteral("確認");
// 61 polls a second apart give Set_Printer a wait of about one minute; notices stay up for 3
// seconds.
constexpr int kSwitchPolls = 61;
constexpr int kSwitchPollMs = 1000;
constexpr int kNoticeSeconds = 3;

// Only these three results leave Shell_Print_File; Printed and every other result answer 0.
bool isReported(int result)
{
    return result == Printers::FileNotFound || result == Printers::PathNotFound || result == Printers::NoPrintCommand;
}

// Matches the exact queue name against a fresh list on each call, so a printer added or removed
// meanwhile is seen.
bool isQueue(Printers& printers, const QString& name)
{
    const QList<Printers::Printer> queues = printers.printers();
    return std::any_of(
        queues.begin(), queues.end(), [&](const Printers::Printer& queue) { return queue.name == name; });
}

} // namespace

int Set_Printer(const Services& services, const QString& name)
{
    Printers* printers = services.printers;
    // A missing Printers service is treated like an unknown name: the same message, and -1.
    if (!printers || !isQueue(*printers, name)) {
        Msg_Box(services,
            QStringLiteral("Set_Printer :") + name + QStringLiteral(" = PrinterName　が存在しません。Err !"), Ui::YesNo,
            kConfirm);
        return -1;
    }
    // A default that could not be written will not come; nothing to wait for.
    if (printers->setDefaultPrinter(name)) {
        // The loop stops as soon as the default reads back as `name`; if it never does, the answer
        // is still 0 after about 61 seconds.
        for (int poll = 0; poll < kSwitchPolls && printers->defaultPrinter() != name; ++poll)
            Wait_Ms(kSwitchPollMs);
    }
    return 0;
}

int Shell_Print_File(const Services& services, const QString& document, QString& printer, int waitFlag)
{
    // Constructed first, so an empty `printer` already holds the default's name for the waits
    // below; the previous default comes back only when the function returns, after the final wait.
    const DefaultPrinterSwitch onPrinter(services, printer);
    // Only flag 1 waits before the print; any nonzero flag, 2 for example, still waits afterwards.
    if (waitFlag == 1)
        waitQueueEmpty(services, printer);
    const int result = Print_Document(services, document, printer);
    // Waiting for the job to appear first keeps the later empty-queue wait from ending before the
    // job has reached the queue.
    if (result == Printers::Printed)
        waitQueueJob(services, printer);
    if (waitFlag != 0)
        waitQueueEmpty(services, printer);
    return isReported(result) ? result : 0;
}

int Print_Document(const Services& services, const QString& document, const QString& printer)
{
    Printers* printers = services.printers;
    // Without the service nothing is shown or logged; the caller sees NoPrintCommand.
    if (!printers)
        return Printers::NoPrintCommand;
    // A printer that does not exist leaves the print to the default printer,
    // as the desktop's print command does.
    const int result = printers->printDocument(document, isQueue(*printers, printer) ? printer : QString());
    // Results with no text need no notice; of those with a text, only NoPrintCommand also goes to
    // the error log.
    const QString text = shellResultText(result);
    if (!text.isEmpty()) {
        msgNotice(services, document + text, kNoticeSeconds, true);
        if (result == Printers::NoPrintCommand)
            Err_Log(services, document + text);
    }
    return result;
}

int printAndWait(const Services& services, const QString& document, InputKind kind, QString printer)
{
    // Both routes use wait flag 1, so the queue is empty before and after the print.
    return kind == InputKind::Workbook ? Shell_Print_XLS(services, document, printer, 1)
                                       : Shell_Print_File(services, document, printer, 1);
}

void handToPrinter(const Services& services, const QString& document, const QString& baseName,
    const ConversionSettings& settings, QString printer)
{
    // The capture file lives in the output folder, where the job's process looks for it.
    const QString captureFile = Capture_File_Path(settings.Output_Folder);
    // The job's process replaces the target it is given: the name made here
    // is one that is free now.
    captureFileWrite(services, captureFile,
        firstFreeName(Path_AddSep(settings.Output_Folder) + Fit_Name(baseName, u'.' + settings.Format), document));
    // Any Auto_Conv other than 1 opens the document and returns, and the capture file stays for
    // the user's own print.
    if (settings.Auto_Conv != 1) {
        Shell_file(services, document, 0);
        return;
    }
    Shell_Print_File(services, document, printer, 1);
    // Reached only after the queue has drained or the wait has timed out.
    captureFileRemove(services, captureFile);
}
