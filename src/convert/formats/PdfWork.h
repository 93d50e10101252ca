#pragma once

#include <QString>
#include <QStringList>

// What R3817 does with PDFs through the qpdf library, kept in a module of its
// own, so that only a job that checks, joins or reads a PDF loads qpdf and
// the libraries it brings (TLS, OpenMP). Failures are qpdf's own words.

struct PdfFacts {
    bool opens = false; // qpdf opened it (without a password)
    bool needsPassword = false; // it opens only with a password
    QString failure; // why it did not open
    QString title; // its /Info /Title, decoded and trimmed; "" when none
};

class PdfWork {
public:
    virtual ~PdfWork() = default;

    // What keeps the file from opening without repair, with a page tree of
    // whole pages and no warning; "" when nothing does.
    virtual QString defect(const QString& path) = 0;
    virtual PdfFacts facts(const QString& path) = 0;
    // Writes the pages of the parts (at least one), in order, into the file
    // `joined`, the first part's document carrying them; "" or why not.
    virtual QString join(const QStringList& parts, const QString& joined) = 0;
    // Writes `job` into the file `path` with its document title set to
    // `title` and nothing else changed; "" or why not.
    virtual QString retitle(const QString& job, const QString& path, const QString& title) = 0;
};

inline constexpr char kPdfModule[] = "r3817-pdf.so";
inline constexpr char kPdfEntry[] = "r3817_pdf_work";
// The module's entry: its PdfWork, which lives as long as the program.
using PdfWorkFunction = PdfWork* (*)();
