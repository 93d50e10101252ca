/*
 * Counts a printer's unfinished jobs and polls that count to wait around a print. It also reads,
 * from the environment the output printer's backend sets, which queued job this process is
 * converting. The wait helpers call Printer_Job_Count through waitForCount, which may fill in an
 * empty printer name. jobsToCome uses the origin to list the same user's other jobs still in that
 * queue.
 */
#include "convert/PrinterQueue.h"

#include "common/Services.h"
#include "common/Wait.h"
#include "platform/PrintJobIdentity.h"
#include "platform/Printers.h"

#include <functional>

namespace {

// 601 polls 100 ms apart: about 60 seconds before a wait gives up.
constexpr int kQueuePolls = 601;
constexpr int kQueuePollMs = 100;

// The condition is checked before the first sleep, so a queue that is already in the wanted state
// costs no wait; after the last poll it returns silently.
void waitForCount(const Services& services, QString& printer, const std::function<bool(int count)>& done)
{
    for (int poll = 0; poll < kQueuePolls; ++poll) {
        if (done(Printer_Job_Count(services, printer)))
            return;
        Wait_Ms(kQueuePollMs);
    }
}

} // namespace

int Printer_Job_Count(const Services& services, QString& name)
{
    Printers* printers = services.printers;
    // With no service the count is 0, so waitQueueEmpty returns at once and waitQueueJob runs
    // until it times out.
    if (!printers)
        return 0;
    // Filled in place, so later polls and the caller keep using the same resolved name.
    if (name.isEmpty())
        name = printers->defaultPrinter();
    return printers->activeJobs(name);
}

void waitQueueEmpty(const Services& services, QString& printer)
{
    waitForCount(services, printer, [](int count) { return count == 0; });
}

void waitQueueJob(const Services& services, QString& printer)
{
    waitForCount(services, printer, [](int count) { return count > 0; });
}

PrintJobOrigin printJobOrigin()
{
    const QByteArray queue = qgetenv(kQueueVariable);
    const QByteArray jobId = qgetenv(kJobIdVariable);
    // If either variable fails its check, the origin is empty, and printJobQueued then answers
    // false.
    if (!validQueueName(queue.toStdString()) || !validJobId(jobId.toStdString()))
        return {};
    return { QString::fromUtf8(queue), jobId.toInt() };
}

bool printJobQueued()
{
    return !printJobOrigin().queue.isEmpty();
}

QByteArray printJobTitle()
{
    return QByteArray::fromStdString(cleanJobTitle(qgetenv(kJobTitleVariable).toStdString()));
}

QList<int> jobsToCome(const Services& services, const PrintJobOrigin& origin)
{
    Printers* printers = services.printers;
    if (!printers || origin.queue.isEmpty())
        return {};
    QList<int> ids = printers->ownActiveJobs(origin.queue);
    // removeAll drops every entry equal to the origin's own id.
    ids.removeAll(origin.jobId);
    return ids;
}
