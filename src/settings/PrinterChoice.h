#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct Services;

// What the printer chooser offers: the printing system's queues and the one
// to pre-select.
struct PrinterChoice {
    QString given; // the name asked for, the answer when no button was pressed
    QStringList names; // the queues in the order the printing system lists them
    int selectedRow = -1; // the last queue named as asked (or as the default), -1: none
};

// The choice for `printer`; an empty name selects the user's default printer.
// When the printing system cannot be reached the user is told, with what it
// said, and there is no choice to show.
std::optional<PrinterChoice> printerChoice(const Services& services, const QString& printer);
