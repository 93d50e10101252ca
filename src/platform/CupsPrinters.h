#pragma once

#include "platform/Printers.h"

class Processes;

// The printing system through the CUPS client library. The default printer
// is the user's own (lpoptions, written by setDefaultPrinter), else the
// server's. Documents are printed through the process runner.
class CupsPrinters : public Printers {
public:
    explicit CupsPrinters(Processes& processes);

    QList<Printer> printers() override;
    QString defaultPrinter() override;
    bool setDefaultPrinter(const QString& name) override;
    int activeJobs(const QString& name) override;
    QList<int> ownActiveJobs(const QString& name) override;
    int printDocument(const QString& path, const QString& printer) override;

private:
    Processes& processes_;
};
