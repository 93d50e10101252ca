#pragma once

#include "settings/Context.h"

#include <QString>

// The one road of a document named for conversion, whichever way it was
// named.

// How the document was named.
enum class NamedBy {
    // The first argument names an existing file (the file road).
    FirstArgument,
    // No print job arrived on standard input: the arguments joined by blanks
    // name it.
    ArgumentText,
};

// How the dispatch ended.
struct DispatchEnd {
    // 0 when the target was written, -1 (kNothingConverted) when nothing was
    // converted (a refusal, or a print that produced no target), else the
    // converter's or the print's error number.
    int answer = -1;
    // The document went to the output printer, its job coming back to a new
    // process: this process is to end.
    bool handedOff = false;
};

// Converts an existing input file by its type; Job_Target names the file
// written.
//
// Named by the first argument: a given Job_Target sets the Format to its
// extension (in its own case); an empty one becomes Output_Folder + the
// input's base name + "." + Format, a derived name that never replaces a
// file: the result takes the first free number, "name (2).TIF". A given
// target is replaced by a complete result. A target that is the input itself
// is refused, whatever the road (nothing is written). PostScript is
// converted with Ghostscript; an executable is refused. Any other document is
// printed to the output printer (Printer), whose port hands the job back to a
// second process of this program: the print-capture file "PRINT.WTR" (one
// field a line: the target, "BAT", Format, Compression, Resolution, Color,
// then "PDFA" and "OCR" when chosen) tells that process what to write, and
// "MULTI.CNT" counts numbered partial results, joined into the target once
// the print has drained. Both files, and the user's default printer, are as
// before when the dispatch ends, on every path. Without a Printer the
// document is refused.
//
// Named by the argument text: an empty text is told in a notice, a missing
// file in the confirmation box. Job_Ps_Path becomes the document, and the
// target is converted beside it (its base name + "." + Format, a derived
// name), a PostScript document that would be its own target being refused.
// An executable is refused, and so is any other document when no output
// printer is set. Any other document is handed to the output printer
// (handToPrinter) and the dispatch ends handed off.
DispatchEnd Input_Dispatch(Context& context, const QString& input, NamedBy namedBy = NamedBy::FirstArgument);
