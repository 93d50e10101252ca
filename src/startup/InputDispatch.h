#pragma once

#include "startup/Context.h"

#include <QString>

// Converts an existing input file by its type. A given Job_Target sets the
// Format to its extension (in its own case); an empty one becomes
// Output_Folder + the input's base name + "." + Format. PostScript is
// converted with Ghostscript; an executable is refused, and so is any other
// document when no output printer is set. Answers 0 when the target was
// written, -1 when nothing was converted (a refusal), else the converter's
// error number.
int Input_Dispatch(Context& context, const QString& input);
