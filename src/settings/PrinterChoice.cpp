#include "settings/PrinterChoice.h"

#include "common/MsgBox.h"
#include "common/Runtime.h"
#include "platform/Printers.h"
#include "platform/Ui.h"

std::optional<PrinterChoice> Printer_Choice(const QString& printer)
{
    Printers* printers = runtime().printers;
    if (!printers)
        return std::nullopt;
    PrinterChoice choice;
    choice.given = printer;
    for (const Printers::Printer& queue : printers->printers())
        choice.names << queue.name;
    const QString failure = printers->printersFailure();
    if (!failure.isEmpty()) {
        Msg_Box(QStringLiteral("プリンタドライバの [Run As User] を指定して下さい\n") + failure, Ui::YesNo,
            QStringLiteral("確認"));
        return std::nullopt;
    }
    const QString wanted = printer.isEmpty() ? printers->defaultPrinter() : printer;
    choice.selectedRow = choice.names.lastIndexOf(wanted);
    return choice;
}
