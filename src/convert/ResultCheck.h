#pragma once

#include "common/Process.h"
#include "convert/ToolFailure.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Results are checked as the kind of file they claim to be before they take
// their name: a tool that ends well may still have left a cut file behind
// (Ghostscript's PDF writer ends with 0 when the disk fills), and its
// messages may tell of a failed write.

enum class ResultKind { Pdf, Tiff, Jpeg, Png, Bmp, Gif, Pcx };

// The kind of file a Ghostscript device writes ("pdfwrite", "tiffg4", …);
// none for a device the table does not know.
std::optional<ResultKind> resultKindOfDevice(const QString& device);

// What keeps the file from being a whole file of its kind, "" when nothing
// does. A PDF opens with qpdf without repair, ends with "%%EOF" and has its
// page tree; a TIFF reads through every directory and all their image data
// with libtiff (each through its module: without it, the defect is that the
// module cannot be loaded); a JPEG, PNG, BMP, GIF or PCX has a whole header and the
// image data its header promises, up to its end marker where the format has
// one (Ghostscript writes one image after the other into the file: each is
// checked so).
QString resultDefect(const QString& path, ResultKind kind);

// Whether a tool's messages tell of a failed read or write of a file
// ("ioerror", "Error: /ioerror", "on closing pdfwrite device", "write
// error", "No space left on device", …).
bool toolReportsIoError(const QByteArray& messages);

// The failure of a result that was cut, or whose tool told of an I/O error,
// in `words`: a full disk (61) when the file system holding `path` has
// (almost) no room left, else an I/O error (57).
ToolOutcome Write_Failure(const QString& path, const QString& words);

// A writer's failure in its own words: one that tells of an I/O error as
// Write_Failure numbers it, any other as a failed tool (88).
ToolOutcome writerFailure(const QString& path, const QString& words);

// A written result as the check finds it: a result whose checking module
// cannot be loaded is a failed tool (88) saying so; a defect (resultDefect) is a
// failure, described with the defect and numbered as Write_Failure does
// when the disk is full, else as a failed tool (88). An empty file passes
// unless the disk is full: the commit refuses it (PendingOutput).
ToolOutcome resultCheck(const QString& path, ResultKind kind);

// How a tool's run that wrote `path` ended, the result checked: messages
// that tell of an I/O error are a failure whatever the exit status
// (Write_Failure), then toolOutcome, then resultCheck.
ToolOutcome checkedOutcome(const ProgramRun& run, const QString& path, ResultKind kind);
