/*
 * Swaps the user's default printer for one print and restores it in the destructor, so every
 * return path restores it. Nothing changes when the printer already is the default or there is no
 * Printers service.
 */
#include "convert/PrinterSwitch.h"

#include "common/Services.h"
#include "convert/PrintHandoff.h"
#include "platform/Printers.h"

DefaultPrinterSwitch::DefaultPrinterSwitch(const Services& services, QString& printer)
    : services_(services)
{
    Printers* printers = services.printers;
    if (!printers)
        return;
    const QString current = printers->defaultPrinter();
    if (printer.isEmpty())
        printer = current;
    // No switch and no restore when the asked printer is already the default.
    if (printer == current)
        return;
    previous_ = current;
    switched_ = true;
    Set_Printer(services, printer);
}

DefaultPrinterSwitch::~DefaultPrinterSwitch()
{
    if (!switched_)
        return;
    // Without a default before, the user's choice is withdrawn again.
    if (previous_.isEmpty())
        services_.printers->setDefaultPrinter(previous_);
    else
        Set_Printer(services_, previous_);
}
