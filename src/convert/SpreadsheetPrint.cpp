/*
 * Prints a workbook through Print_Document while a DefaultPrinterSwitch holds the printer as the
 * default for the whole call. After a successful print, waitQueueJob waits for the job, and wait
 * flag 1 adds waits for an empty queue.
 */
#include "convert/SpreadsheetPrint.h"

#include "convert/PrintHandoff.h"
#include "convert/PrinterQueue.h"
#include "convert/PrinterSwitch.h"
#include "platform/Printers.h"

int Shell_Print_XLS(const Services& services, const QString& workbook, QString& printer, int waitFlag)
{
    const DefaultPrinterSwitch onPrinter(services, printer);
    if (waitFlag == 1)
        waitQueueEmpty(services, printer);
    const int result = Print_Document(services, workbook, printer);
    if (result != Printers::Printed)
        return result;
    waitQueueJob(services, printer);
    if (waitFlag == 1)
        waitQueueEmpty(services, printer);
    return 0;
}
