/*
 * Answers each queue question through a CupsQueries object made by a module's entry function on
 * the first cups() call and owned from then on. printDocument never uses the module; it goes to
 * DocumentPrinter with the process runner.
 */
#include "platform/CupsPrinters.h"

#include "platform/DocumentPrinter.h"
#include "platform/Modules.h"
#include "platform/cups/CupsQueries.h"

#include <cstdio>
#include <cstdlib>

CupsPrinters::CupsPrinters(Processes& processes)
    : processes_(processes)
{
}

CupsPrinters::~CupsPrinters() = default;

CupsQueries& CupsPrinters::cups()
{
    // Loaded only when first needed; a failed load prints the module's reason and exits, so
    // callers never get a missing object.
    if (!cups_) {
        const ModuleEntry entry = moduleEntry(QString::fromLatin1(kCupsModule), kCupsEntry);
        if (!entry.function) {
            std::fprintf(
                stderr, "R3817: the printing system cannot be reached: %s\n", entry.failure.toLocal8Bit().constData());
            std::exit(EXIT_FAILURE);
        }
        // The unique_ptr takes ownership of the object the entry function returns.
        cups_.reset(reinterpret_cast<CupsQueriesFunction>(entry.function)());
    }
    return *cups_;
}

QList<Printers::Printer> CupsPrinters::printers()
{
    return cups().printers();
}

QString CupsPrinters::printersFailure()
{
    return cups().printersFailure();
}

QString CupsPrinters::defaultPrinter()
{
    return cups().defaultPrinter();
}

bool CupsPrinters::setDefaultPrinter(const QString& name)
{
    return cups().setDefaultPrinter(name);
}

int CupsPrinters::activeJobs(const QString& name)
{
    return cups().activeJobs(name);
}

QList<int> CupsPrinters::ownActiveJobs(const QString& name)
{
    return cups().ownActiveJobs(name);
}

int CupsPrinters::printDocument(const QString& path, const QString& printer)
{
    return DocumentPrinter::print(processes_, path, printer);
}
