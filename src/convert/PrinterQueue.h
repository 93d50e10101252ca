#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct Services;

// Jobs in the printer's queue not yet finished, the current one included;
// 0 when the queue cannot be read. An empty name becomes (for the caller
// too) the user's default printer.
int Printer_Job_Count(const Services& services, QString& name);

// The waits around a print. Each polls the queue count up to 601 times with
// Wait_Ms(100) between the polls (a little over a minute) and then lets the
// caller go on as if the wait had ended.

// Until the printer's queue is empty.
void waitQueueEmpty(const Services& services, QString& printer);
// Until the printer's queue holds a job.
void waitQueueJob(const Services& services, QString& printer);

// The job of the output printer this process converts, as its backend names
// it (queue and job id); no queue when the job did not come through it.
struct PrintJobOrigin {
    QString queue;
    int jobId = 0;
};
PrintJobOrigin printJobOrigin();
// Whether the output printer passed this job on, so that its print queue
// keeps the job when it cannot be converted now.
bool printJobQueued();
// The job's title as the backend passes it on (cleaned as the backend
// cleans it); empty when it passed none.
QByteArray printJobTitle();

// Ids of this user's jobs in the origin's queue not yet finished, the
// origin's own job left out, lowest first; none without a queue.
QList<int> jobsToCome(const Services& services, const PrintJobOrigin& origin);
