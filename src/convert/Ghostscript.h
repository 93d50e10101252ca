#pragma once

#include "common/SystemConfig.h"
#include "convert/ToolFailure.h"

#include <QString>
#include <QStringList>

#include <functional>

class PendingOutput;
struct Services;

// Ghostscript: finding the console program, choosing the device for the
// settings' words, and running one conversion.

// Looks for Ghostscript: the path remembered in <root>/GS/GS.TXT (its whole
// content), then /usr/bin/gs, /usr/local/bin/gs, then gs on PATH. Answers 1
// and sets Gs_Exe_Path when found, else 0 and "". Writes nothing.
int Gs_Find(const Services& services, QString& Gs_Exe_Path);

// The device text for the format, colour, compression and resolution words:
// "tiffg4 -r200", "jpeg -r200 -dJPEGQ=75", "pdfwrite", or "" for an
// unknown format. For "GIF" it is the BMP device of the intermediate image.
QString gsDevice(const QString& format, const QString& color, const QString& compression, const QString& resolution);

// Converts one file into `output` with the device the words choose (GIF
// through a temporary BMP beside the output; of a multi-page document the
// GIF shows the first page). Answers 0 when the output was produced, else an
// error number after reporting the failure. The output is written beside the
// target and replaces it only once complete and checked as the kind of file
// it claims to be (checkedOutcome): a failed run leaves the target as it
// was; a cut output or Ghostscript's words of an I/O error are a failure
// (61 when the disk is full). Without Ghostscript it asks for an
// installation, logs it and answers 53. A format word the table does not
// know, and a resolution the device needs that is not a plain positive
// number (up to 4800), are refused with a message naming the word and a log
// line (5); Ghostscript does not run.
int Gs_Convert(const Services& services, const QString& input, const QString& output, const QString& format,
    const QString& compression, const QString& resolution, const QString& color,
    const QString& paper = QStringLiteral("a4"));
// The same, committed as the pending output says (replacing its target or
// under a free name).
int Gs_Convert(const Services& services, const QString& input, PendingOutput& output, const QString& format,
    const QString& compression, const QString& resolution, const QString& color,
    const QString& paper = QStringLiteral("a4"));
// Runs Ghostscript once with a device text in the form gsDevice writes; the
// device, resolution and quality become one argument each. Any other device
// text, and a paper size that is not a plain word, is refused as in
// Gs_Convert. Ghostscript runs in its safe mode, with a private temporary
// folder, under the time limit. Same answers as Gs_Convert; a failure
// (a run stopped for time included) is reported with what Ghostscript
// printed.
int Gs_Run(
    const Services& services, const QString& input, const QString& output, const QString& paper, const QString& device);
int Gs_Run(
    const Services& services, const QString& input, PendingOutput& output, const QString& paper, const QString& device);

// What a run may add to the device's: switches after the safe mode's,
// PostScript files run before and after the input, and a check of the
// written file after the check of its kind.
struct GsExtras {
    QStringList switches;
    QStringList prologues;
    QStringList epilogues;
    std::function<ToolOutcome(const QString& written)> check;
};
int Gs_Run(const Services& services, const QString& input, PendingOutput& output, const QString& paper,
    const QString& device, const GsExtras& extras);

// Seconds a Ghostscript run may take: KRV_GS_TIME_LIMIT of the environment
// when it is a positive whole number, else the installation's, else 600.
int Gs_Time_Limit();
int Gs_Time_Limit(const SystemConfig& config);
