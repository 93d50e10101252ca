#pragma once

#include <QString>

// Jobs in the printer's queue not yet finished, the current one included;
// 0 when the queue cannot be read. An empty name becomes (for the caller
// too) the user's default printer.
int Printer_Job_Count(QString& name);

// The waits around a print. Each polls the queue count up to 601 times with
// Wait_Ms(100) between the polls (a little over a minute) and then lets the
// caller go on as if the wait had ended.

// Until the printer's queue is empty.
void Wait_Queue_Empty(QString& printer);
// Until the printer's queue holds a job.
void Wait_Queue_Job(QString& printer);
