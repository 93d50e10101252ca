#include "convert/PrinterQueue.h"

#include "common/Runtime.h"
#include "platform/Printers.h"

int Printer_Job_Count(QString& name)
{
    Printers* printers = runtime().printers;
    if (!printers)
        return 0;
    if (name.isEmpty())
        name = printers->defaultPrinter();
    return printers->activeJobs(name);
}
