/*
 * Builds the printer chooser's contents from the Printers service: every queue name in listed
 * order, the name asked for, and the row to pre-select.
 */
#include "settings/PrinterChoice.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/Services.h"
#include "platform/Printers.h"

std::optional<PrinterChoice> printerChoice(const Services& services, const QString& printer)
{
    Printers* printers = services.printers;
    // Without a Printers service there is nothing to offer and nothing is reported.
    if (!printers)
        return std::nullopt;
    PrinterChoice choice;
    choice.given = printer;
    for (const Printers::Printer& queue : printers->printers())
        choice.names << queue.name;
    const QString failure = printers->printersFailure();
    if (!failure.isEmpty()) {
        reportFailure(services,
            { Err::DeviceUnavailable,
                QStringLiteral("印刷サービス (CUPS) に接続できません。印刷サービスが動いているか確かめてから、"
                               "もう一度開いてください。"),
                failure },
            QStringLiteral("POP Printer Main"));
        return std::nullopt;
    }
    // An empty request falls back to the default printer; lastIndexOf picks the last of duplicate
    // names and leaves -1 when the name is not listed.
    const QString wanted = printer.isEmpty() ? printers->defaultPrinter() : printer;
    choice.selectedRow = choice.names.lastIndexOf(wanted);
    return choice;
}
