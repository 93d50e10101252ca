#pragma once

#include "platform/Printers.h"

// What the printing system answers through the CUPS client library, kept in a
// module of its own so that only a job that asks loads the library and the
// libraries it brings (TLS, Kerberos, service discovery).
class CupsQueries {
public:
    virtual ~CupsQueries() = default;

    virtual QList<Printers::Printer> printers() = 0;
    virtual QString printersFailure() = 0;
    virtual QString defaultPrinter() = 0;
    virtual bool setDefaultPrinter(const QString& name) = 0;
    virtual int activeJobs(const QString& name) = 0;
    virtual QList<int> ownActiveJobs(const QString& name) = 0;
};

inline constexpr char kCupsModule[] = "r3817-cups.so";
inline constexpr char kCupsEntry[] = "r3817_cups_queries";
// The module's entry: a new CupsQueries, which the caller owns.
using CupsQueriesFunction = CupsQueries* (*)();
