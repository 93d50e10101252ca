#include "platform/cups/CupsQueries.h"

#include <cups/cups.h>

#include <algorithm>

namespace {

// The destinations as the user sees them: the server's queues with the
// user's lpoptions applied, the default among them marked.
class Destinations {
public:
    Destinations()
        : count_(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_))
    {
    }
    ~Destinations() { cupsFreeDests(count_, dests_); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    cups_dest_t* begin() const { return dests_; }
    cups_dest_t* end() const { return dests_ + count_; }
    const cups_dest_t* defaultDest() const { return cupsGetDest(nullptr, nullptr, count_, dests_); }
    // Writes the destinations back as the user's lpoptions.
    bool save() const { return cupsSetDests2(CUPS_HTTP_DEFAULT, count_, dests_) == 0; }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

QString option(const cups_dest_t& dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// Why the last question got no answer: what the library says when the
// scheduler could not be asked; "" when it answered, even with nothing (a
// scheduler without queues says "not found").
QString failureOfLastQuestion()
{
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_ERROR_BAD_REQUEST || status == IPP_STATUS_ERROR_NOT_FOUND)
        return {};
    return QString::fromUtf8(cupsLastErrorString());
}

// The printing system through the CUPS client library. The default printer
// is the user's own (lpoptions, written by setDefaultPrinter), else the
// server's.
class CupsClient : public CupsQueries {
public:
    QList<Printers::Printer> printers() override;
    QString printersFailure() override { return printersFailure_; }
    QString defaultPrinter() override;
    bool setDefaultPrinter(const QString& name) override;
    int activeJobs(const QString& name) override;
    QList<int> ownActiveJobs(const QString& name) override;

private:
    QString printersFailure_;
};

QList<Printers::Printer> CupsClient::printers()
{
    const Destinations dests;
    QList<Printers::Printer> list;
    for (const cups_dest_t& dest : dests) {
        // Instances are option sets of a queue, not printers of their own.
        if (dest.instance)
            continue;
        // A queue found on the network has no device of ours; its address is its port.
        QString port = option(dest, "device-uri");
        if (port.isEmpty())
            port = option(dest, "printer-uri-supported");
        list.append({ QString::fromUtf8(dest.name), option(dest, "printer-make-and-model"), port });
    }
    printersFailure_ = list.isEmpty() ? failureOfLastQuestion() : QString();
    return list;
}

QString CupsClient::defaultPrinter()
{
    const Destinations dests;
    const cups_dest_t* dest = dests.defaultDest();
    return dest ? QString::fromUtf8(dest->name) : QString();
}

bool CupsClient::setDefaultPrinter(const QString& name)
{
    const Destinations dests;
    const QByteArray wanted = name.toUtf8();
    bool found = name.isEmpty();
    for (cups_dest_t& dest : dests) {
        dest.is_default = !dest.instance && wanted == dest.name;
        found = found || dest.is_default;
    }
    return found && dests.save();
}

int CupsClient::activeJobs(const QString& name)
{
    if (name.isEmpty())
        return 0;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count > 0 ? count : 0;
}

QList<int> CupsClient::ownActiveJobs(const QString& name)
{
    QList<int> ids;
    if (name.isEmpty())
        return ids;
    // "my jobs": those whose user is the one this process runs as.
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.toUtf8().constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    for (int i = 0; i < count; ++i) {
        if (jobs[i].state != IPP_JSTATE_HELD || jobs[i].processing_time == 0)
            ids << jobs[i].id;
    }
    cupsFreeJobs(count, jobs);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

extern "C" CupsQueries* r3817_cups_queries()
{
    return new CupsClient;
}
