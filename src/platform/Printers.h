#pragma once

#include <QString>

// The printing system: the user's default printer and the queues.
class Printers {
public:
    virtual ~Printers() = default;

    // The user's default printer, "" when there is none.
    virtual QString defaultPrinter() = 0;
    // Jobs of the queue not yet finished (pending, held or printing); 0 when
    // the queue cannot be read.
    virtual int activeJobs(const QString& name) = 0;
};
