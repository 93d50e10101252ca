#pragma once

#include "common/Process.h"
#include "common/Steps.h"

#include <QString>

#include <functional>

struct Services;

// Failures of the outside tools a conversion relies on (Ghostscript,
// tiff2pdf, the qpdf library). A failure is reported with the tool's own
// words, and whatever the tool left half-written is never taken for a result.

// How one attempt ended: number 0, or the error number and what the tool said.
using ToolOutcome = Steps::Failure;

// A failure in the tool's words: on one line and shortened for the report.
ToolOutcome toolFailure(const QString& words);

// How a waited run ended: a program that could not be started (file not
// found, with the reason), a program that failed (what it printed on
// standard error and output, else how it ended); else number 0.
ToolOutcome runOutcome(const ProgramRun& run);

// How a waited run that should have written `output` ended: a program that
// could not be started (file not found, with the reason), a program that
// failed (what it printed on standard error and output, else how it ended),
// a run that left no output file; else number 0. The output is not touched.
ToolOutcome toolOutcome(const ProgramRun& run, const QString& output);

// Runs the attempt; a failure is reported (ErrorReport with its number, a
// Japanese sentence of what failed and what to do, `procedure`, and the
// tool's words as details), and a retry answer runs the attempt again.
// An attempt the user stopped (Err::UserInterrupt) is told in the
// confirmation box and logged, and not tried again. Answers 0 or the number
// of the failure left with.
int toolAttempts(const Services& services, const QString& procedure, const std::function<ToolOutcome()>& attempt);
