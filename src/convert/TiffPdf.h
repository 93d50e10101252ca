#pragma once

#include "common/PendingOutput.h"

#include <QString>
#include <QStringList>

struct Services;

// Finishing steps of conversions: a TIFF into a PDF, and PDFs joined into
// one. All answer 0 on success, else an error number after reporting; on
// failure the target is left as it was.

// Runs tiff2pdf; a failed run leaves the PDF's path as it was.
int Tif_To_Pdf(const Services& services, const QString& tiff, const QString& pdf);
// The same, committed as the pending output says (replacing its target or
// under a free name).
int Tif_To_Pdf(const Services& services, const QString& tiff, PendingOutput& pdf);
// The image-to-PDF step of "PDFimg": the TIFF becomes a PDF of its base name
// in the output folder, committed as `mode` says, and the TIFF is removed
// either way. Answers the PDF's path, "" when tiff2pdf failed (`failure`
// then receives its error number).
QString pdfFromImage(const Services& services, const QString& tiff, const QString& outputFolder,
    PendingOutput::Commit mode, int* failure = nullptr);
// The target receives its own pages followed by those of `appended`.
int Pdf_Append(const Services& services, const QString& target, const QString& appended);
// The pages of the parts (at least one), in order, written once as the
// pending output; the first part's document information is kept.
int pdfJoin(const Services& services, const QStringList& parts, PendingOutput& output);
