/*
 * Picks the first queue, by sorted name, whose port starts with "r3817:"; value(0) gives "" when
 * none matches.
 */
#include "settings/OutputPrinter.h"

#include "platform/Printers.h"

#include <QStringList>

QString installedOutputPrinter(Printers& printers)
{
    QStringList ours;
    for (const Printers::Printer& queue : printers.printers()) {
        if (queue.port.startsWith(QStringLiteral("r3817:")))
            ours << queue.name;
    }
    ours.sort();
    return ours.value(0);
}
