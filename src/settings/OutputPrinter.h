#pragma once

#include <QString>

class Printers;

// The output printer the installation added: of the printing system's
// queues, the first by name whose device is this program's backend
// ("r3817:"); "" when there is none or the printing system cannot be asked.
// It stands in wherever the settings name no output printer.
QString installedOutputPrinter(Printers& printers);
