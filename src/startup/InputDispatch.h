#pragma once

#include "settings/Context.h"

#include <QString>

// Converts an existing input file by its type. A given Job_Target sets the
// Format to its extension (in its own case); an empty one becomes
// Output_Folder + the input's base name + "." + Format, a derived name that
// never replaces a file: the result takes the first free number, "name
// (2).TIF", and Job_Target names the file written. A given target is replaced
// by a complete result. PostScript is
// converted with Ghostscript; an executable is refused, and so is a target
// that is the input itself (nothing is written). Any other document
// is printed to the output printer (Printer), whose port hands the job back
// to a second process of this program: the print-capture file "PRINT.WTR"
// (one field a line: the target, "BAT", Format, Compression, Resolution,
// Color) tells that process what to write, and "MULTI.CNT" counts numbered
// partial results, joined into the target once the print has drained. Both
// files, and the user's default printer, are as before when the dispatch
// ends, on every path. Without a Printer the document is refused. Answers 0
// when the target was written, -1 when nothing was converted (a refusal, or
// a print that produced no target), else the converter's or the print's
// error number.
int Input_Dispatch(Context& context, const QString& input);
