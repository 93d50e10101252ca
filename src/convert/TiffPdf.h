#pragma once

#include <QString>

// Finishing steps of conversions: a TIFF into a PDF, and one PDF appended
// to another. Both answer 0 on success, else an error number after
// reporting; on failure the target is left as it was.

class PendingOutput;

// Runs tiff2pdf; a failed run leaves the PDF's path as it was.
int Tif_To_Pdf(const QString& tiff, const QString& pdf);
// The same, committed as the pending output says (replacing its target or
// under a free name).
int Tif_To_Pdf(const QString& tiff, PendingOutput& pdf);
// The target receives its own pages followed by those of `appended`.
int Pdf_Append(const QString& target, const QString& appended);
