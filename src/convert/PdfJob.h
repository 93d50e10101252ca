#pragma once

#include <QByteArray>
#include <QString>

class PendingOutput;
struct Services;

// Print jobs that arrive as PDF (the output printer takes PDF as it comes):
// told from PostScript by their first bytes, named from their document
// title, and a PDF result is the job itself.

// The stored job's name ends so, never the result's (".PDF" of the format).
inline constexpr char kPdfJobSuffix[] = ".job.pdf";

// Whether a job's first bytes open a PDF ("%PDF-").
bool isPdfJob(const QByteArray& firstBytes);
// Whether the file opens as a PDF.
bool isPdfFile(const QString& path);

// Whether the PDF opens only with a password (a user password protects it).
bool pdfNeedsPassword(const QString& path);

// The document title of the PDF (its /Info /Title, UTF-16 or PDFDocEncoding
// decoded), trimmed; "" when it has none or cannot be read.
QString pdfTitle(const QString& path);

// The PDF job as the result: the file unchanged, or, when it has no title
// and `title` is not empty, rewritten by qpdf with that title and nothing
// else changed. Answers 0, or an error number after reporting (a file qpdf
// cannot read is such a failure); the output is not committed then.
int pdfJobResult(const Services& services, const QString& job, PendingOutput& output, const QString& title);
