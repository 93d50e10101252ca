#include "convert/PrinterSwitch.h"

#include "common/Runtime.h"
#include "convert/PrintHandoff.h"
#include "platform/Printers.h"

DefaultPrinterSwitch::DefaultPrinterSwitch(QString& printer)
{
    Printers* printers = runtime().printers;
    if (!printers)
        return;
    const QString current = printers->defaultPrinter();
    if (printer.isEmpty())
        printer = current;
    if (printer == current)
        return;
    previous_ = current;
    switched_ = true;
    Set_Printer(printer);
}

DefaultPrinterSwitch::~DefaultPrinterSwitch()
{
    if (!switched_)
        return;
    // Without a default before, the user's choice is withdrawn again.
    if (previous_.isEmpty())
        runtime().printers->setDefaultPrinter(previous_);
    else
        Set_Printer(previous_);
}
