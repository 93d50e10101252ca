#include "platform/CupsPrinters.h"

#include <cups/cups.h>

QString CupsPrinters::defaultPrinter()
{
    // cupsGetDests honours the user's own default (lpoptions) as well as the server's.
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
    const QString name = dest ? QString::fromUtf8(dest->name) : QString();
    cupsFreeDests(count, dests);
    return name;
}

int CupsPrinters::activeJobs(const QString& name)
{
    if (name.isEmpty())
        return 0;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count > 0 ? count : 0;
}
