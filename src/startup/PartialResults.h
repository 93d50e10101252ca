#pragma once

#include <QString>

// The numbered partial results of one printed document and the counter
// files that count them ("mp.cnt" of the print-job processes, "MULTI.CNT"
// of the dispatch).

// The leading decimal number of a counter file, 0 when it is missing or
// holds none.
int Counter_Value(const QString& path);

// Appends the pages of a partial result to the target: a PDF with
// Pdf_Append (copied when there is no target yet), page images with
// _fax_add_vb (which creates the target). Answers 0, or the number of the
// failure (reported).
int Append_Part(const QString& target, const QString& part, bool pdf);
