#pragma once

#include "convert/DocumentRoad.h"
#include "settings/ConversionSettings.h"

#include <QString>

struct Services;

// Converting a document by printing it to the output printer, whose port
// hands the print job back to this program.

// Makes the printer (its queue name, exactly) the user's default and waits,
// up to 61 seconds, until the printing system reports it so. Answers 0; an
// unknown name is told to the user and answers -1.
int Set_Printer(const Services& services, const QString& name);

// Prints the document on the printer as the desktop's print command would,
// the printer made the default for the time of the print (DefaultPrinterSwitch).
// Wait flag 1 waits for the queue to be empty before printing; after a
// started print it waits for the job to appear, and with any nonzero wait
// flag for the queue to drain again. Answers 0, or 2, 3 or 31 when there is
// no such file, no such folder or no print command for the type (each told
// in a notice; 31 also in the error log).
int Shell_Print_File(const Services& services, const QString& document, QString& printer, int waitFlag);

// Submits the document to the printer (the default printer when there is no
// queue of that name) and tells the user about a missing file or folder or
// a type without a print command, as Shell_Print_File does. Answers the
// printing system's result (Printers::PrintResult).
int Print_Document(const Services& services, const QString& document, const QString& printer);

// Prints the document on the output printer as its kind asks (a workbook
// through its spreadsheet application, Shell_Print_XLS; any other through
// Shell_Print_File) and waits until the queue has drained, the printer's port
// having handed the job over. Answers as those do.
int printAndWait(const Services& services, const QString& document, InputKind kind, QString printer);

// Hands a document to the output printer; its job comes back to a new
// process, which the print-capture file "PRINT.WTR" tells what to write: the
// single field Output_Folder + `baseName` + "." + Format, a name that is free
// now. With Auto_Conv 1 the document is printed (Shell_Print_File, waiting
// until the queue has drained) and the capture file removed once the job has
// been taken; else it is opened in its application for the user to print,
// the capture file waiting for the user's print.
void handToPrinter(const Services& services, const QString& document, const QString& baseName,
    const ConversionSettings& settings, QString printer);
