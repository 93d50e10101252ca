#include "startup/InputDispatch.h"

#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Services.h"
#include "common/WholeFile.h"
#include "convert/CaptureFile.h"
#include "convert/DocumentRoad.h"
#include "convert/PrintHandoff.h"
#include "convert/Refusal.h"
#include "convert/SpreadsheetPrint.h"
#include "startup/PartialResults.h"

namespace {

// The job files of one print, written when the object is made and removed
// when it goes, whichever way the dispatch ends.
class DispatchJobFiles {
public:
    DispatchJobFiles(const Services& services, ConversionJob& job, const ConversionSettings& settings)
        : services_(services)
        , capture_(Capture_File_Path(settings.Output_Folder))
        , counter_(Path_AddSep(settings.Output_Folder) + QStringLiteral("MULTI.CNT"))
    {
        job.Capture_File_Path = capture_;
        QStringList words
            = { QStringLiteral("BAT"), settings.Format, settings.Compression, settings.Resolution, settings.Color };
        if (Pdf_A_Chosen(settings))
            words << QStringLiteral("PDFA");
        if (settings.Ocr == 1)
            words << QStringLiteral("OCR");
        Capture_File_Write(services_, capture_, job.Job_Target, words);
        FileSave_BUF(services_, QStringLiteral("0"), counter_);
    }
    ~DispatchJobFiles()
    {
        Capture_File_Remove(services_, capture_);
        File_del(services_, counter_);
    }
    DispatchJobFiles(const DispatchJobFiles&) = delete;
    DispatchJobFiles& operator=(const DispatchJobFiles&) = delete;

    // The number of partial results the print left, read back from the counter.
    int partialResults() const { return Counter_Value(services_, counter_); }

private:
    const Services& services_;
    QString capture_;
    QString counter_;
};

// Rebuilds the target from the numbered partial results 1 … parts of the
// format; other formats are not joined. A failed join leaves no target and
// keeps every part.
void joinPartialResults(const Services& services, const QString& target, const ConversionSettings& settings, int parts)
{
    File_del(services, target);
    const QString format = settings.Format.toUpper();
    const bool pdf = format == QStringLiteral("PDF");
    if (!pdf && format != QStringLiteral("TIF"))
        return;
    QStringList numbered;
    for (int i = 1; i <= parts; ++i)
        numbered << Path_AddSep(settings.Output_Folder) + QString::number(i) + u'.' + format;
    if (Join_Parts(services, numbered, target, pdf) != 0)
        return;
    for (const QString& part : numbered)
        File_del(services, part);
}

// Prints the document to the output printer and waits until its port has
// handed the job over; the target is then written by the job's process.
int printRoad(Context& context, const QString& input, InputKind kind, QString printer)
{
    ConversionSettings& settings = context.settings;
    const QString& target = context.job.Job_Target;
    const DispatchJobFiles jobFiles(context.services, context.job, settings);
    const int printed = kind == InputKind::Workbook ? Shell_Print_XLS(context.services, input, printer, 1)
                                                    : Shell_Print_File(context.services, input, printer, 1);
    const int parts = jobFiles.partialResults();
    if (parts > 0)
        joinPartialResults(context.services, target, settings, parts);
    if (printed != 0)
        return printed;
    return Existfile(target) == 1 ? 0 : kNothingConverted;
}

} // namespace

int Input_Dispatch(Context& context, const QString& input)
{
    ConversionSettings& settings = context.settings;
    QString& target = context.job.Job_Target;
    // A target that was given is replaced by a complete result; one derived
    // from the input's name never replaces a file.
    const bool derived = target.isEmpty();
    if (!derived)
        settings.Format = Path_Ext(target);
    else
        target = Path_AddSep(settings.Output_Folder) + Fit_Name(Path_BaseName(input), u'.' + settings.Format);
    const PendingOutput::Commit mode = derived ? PendingOutput::Commit::AsNew : PendingOutput::Commit::Replace;

    // The input itself is never the target, whichever road it takes.
    const int answer = Refused_As_Own_Target(context.services, input, target)
        ? kNothingConverted
        : Document_Convert(
            context.services, input, target, mode, settings, [&](InputKind kind, const QString& printer) {
                // The job's own process writes the target the capture file
                // names: a derived one is a name free now.
                if (derived)
                    target = First_Free_Name(target, input);
                return printRoad(context, input, kind, printer);
            });
    if (context.services.removesGoMarker()) {
        const PathParts parts = Path_Split(input);
        File_del(context.services, Path_Join(parts.drive, parts.folder, parts.baseName + QStringLiteral(".GO")));
    }
    return answer;
}
