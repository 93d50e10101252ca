#pragma once

#include "platform/Printers.h"

// The printing system through the CUPS client library.
class CupsPrinters : public Printers {
public:
    QString defaultPrinter() override;
    int activeJobs(const QString& name) override;
};
