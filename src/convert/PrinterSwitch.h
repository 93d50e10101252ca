#pragma once

#include <QString>

struct Services;

// The printer as the user's default for the time of one print. An empty
// printer name becomes (for the caller too) the default printer's name. A
// printer other than the default is made the default (Set_Printer), and the
// previous default comes back when the object goes, on every path out of
// the print, failures included.
class DefaultPrinterSwitch {
public:
    DefaultPrinterSwitch(const Services& services, QString& printer);
    ~DefaultPrinterSwitch();
    DefaultPrinterSwitch(const DefaultPrinterSwitch&) = delete;
    DefaultPrinterSwitch& operator=(const DefaultPrinterSwitch&) = delete;

private:
    const Services& services_;
    bool switched_ = false;
    QString previous_; // the default before the switch, "" when there was none
};
