#pragma once

#include "settings/ConversionJob.h"
#include "settings/ConversionSettings.h"

#include <QIODevice>
#include <QString>

class PendingOutput;
struct Services;

// Conversion of one print job: the PostScript or PDF arriving on standard
// input is stored in the output folder, named after its title, and converted
// (PostScript with Ghostscript; a PDF becomes the result itself, or images
// through Ghostscript).

// The title is searched in the job's header (psJobStart), at most this
// much.
inline constexpr qint64 kPsJobBlock = 65535;

// How a print job ended, besides its result's name.
struct PsJobEnd {
    bool noJob = false; // the input delivered nothing: the document the arguments name is the job
    int failure = 0; // the number of the failure that left no result, 0 when none
    // After a failure that can pass (jobCanPass): where the job is kept
    // for another try, "" when it could not be kept, or when the print
    // queue keeps it (the output printer passed the job on).
    QString kept;
};

// Whether a failure has a cause outside the job that can pass, so that the
// job is to be kept and tried again: no space (61), a folder that cannot be
// written (70, 75, 76), an I/O error (57), a program that is missing (53,
// Ghostscript above all).
bool jobCanPass(int failure);

// A stored job whose conversion failed: `end` takes the failure, and when
// its cause can pass, the job is kept: by its print queue (the stored copy
// is removed, so that it takes no room and is not converted twice), else as
// the stored file.
void storedJobFailed(int failure, const QString& storedJob, PsJobEnd& end);

// Converts the print job on `input`. An empty Job_Target or Job_Ps_Path of
// `job` is named after the job's title (Output_Folder + name + "." + Format
// and + ".PS"), the name cut to fit the file system; both then name the files
// written. A job whose first bytes open a PDF is stored as name + ".job.pdf"
// (a Job_Ps_Path asked for takes that ending instead of its own) and named
// after its document title, else the title the output printer passed on
// (printJobTitle); with Format "PDF" its result is the job itself
// (pdfJobResult, given that title) unless archival PDF is chosen. With
// Name_Mode "手動" the user then names the result in the file dialog, asked
// again until the name is free or its file may be replaced; without a display
// the automatic name stays and a notice says so. When `input` delivers
// nothing, nothing is done and `end` says so (noJob). Keep flag 1 deletes the
// stored PostScript after a successful conversion. Answers the result's file
// name (without folder), or "" when nothing was produced: no job, or a failed
// conversion (reported by the converter). `end` tells how it ended. A job
// that failed for a cause that can pass is kept (storedJobFailed); one that
// could not be stored is kept by its print queue, else in the user folder
// (keepPrintJob): what was read of it and the rest of `input`.
QString Ps_Job_Convert(const Services& services, QIODevice& input, ConversionJob& job,
    const ConversionSettings& settings, int keepFlag = 0, PsJobEnd* end = nullptr);

// Converts a PostScript file (or a stored PDF job) into `target` (its folder
// created when missing): archival PDF when the settings choose it
// (pdfAConvert, titled after the target, by the session's user), Format
// "PDF" (exactly) through pdfwrite, a PDF job then being its own result
// (pdfJobResult), any other through the device the settings' words choose. Answers 0 or the converter's error
// number.
int psFileConvert(
    const Services& services, const QString& psPath, const QString& target, const ConversionSettings& settings);
// The same into a pending output, committed as it says.
int psFileConvert(
    const Services& services, const QString& psPath, PendingOutput& output, const ConversionSettings& settings);
