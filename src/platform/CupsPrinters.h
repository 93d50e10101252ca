#pragma once

#include "platform/Printers.h"

#include <memory>

class CupsQueries;
class Processes;

// The printing system of CUPS. Documents go to `lp` (DocumentPrinter, through
// the process runner); the queues and the default printer are asked through
// the CUPS client module, loaded on the first question. A module that cannot
// be loaded ends the program with a message that names it and why.
class CupsPrinters : public Printers {
public:
    explicit CupsPrinters(Processes& processes);
    ~CupsPrinters() override;

    QList<Printer> printers() override;
    QString printersFailure() override;
    QString defaultPrinter() override;
    bool setDefaultPrinter(const QString& name) override;
    int activeJobs(const QString& name) override;
    QList<int> ownActiveJobs(const QString& name) override;
    int printDocument(const QString& path, const QString& printer) override;

private:
    CupsQueries& cups();

    Processes& processes_;
    std::unique_ptr<CupsQueries> cups_;
};
