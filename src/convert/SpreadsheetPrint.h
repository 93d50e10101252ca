#pragma once

#include <QString>

struct Services;

// Prints a workbook on the printer: LibreOffice renders it (the printing
// system's route for spreadsheets), with the printer switched to the default
// and the queue waits of Shell_Print_File. Wait flag 1 waits for the queue
// to be empty before the print and after the job has appeared. Answers 0;
// a workbook that could not be printed abandons the print after telling it
// (Print_Document) and answers the printing system's result.
int Shell_Print_XLS(const Services& services, const QString& workbook, QString& printer, int waitFlag);
