#pragma once

#include <QString>

// Jobs in the printer's queue not yet finished, the current one included;
// 0 when the queue cannot be read. An empty name becomes (for the caller
// too) the user's default printer.
int Printer_Job_Count(QString& name);
