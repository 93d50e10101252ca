#include "convert/SpreadsheetPrint.h"

#include "convert/PrintHandoff.h"
#include "convert/PrinterQueue.h"
#include "convert/PrinterSwitch.h"
#include "platform/Printers.h"

int Shell_Print_XLS(const QString& workbook, QString& printer, int waitFlag)
{
    const DefaultPrinterSwitch onPrinter(printer);
    if (waitFlag == 1)
        Wait_Queue_Empty(printer);
    const int result = Print_Document(workbook, printer);
    if (result != Printers::Printed)
        return result;
    Wait_Queue_Job(printer);
    if (waitFlag == 1)
        Wait_Queue_Empty(printer);
    return 0;
}
