#include "startup/InputDispatch.h"

#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Services.h"
#include "convert/CaptureFile.h"
#include "convert/DocumentRoad.h"
#include "convert/PrintHandoff.h"
#include "convert/Refusal.h"
#include "platform/Ui.h"
#include "startup/PartialResults.h"

#include <QFileInfo>

namespace {

constexpr int kNoJobNoticeSeconds = 3;

// The job files of one print, written when the object is made and removed
// when it goes, whichever way the dispatch ends.
class DispatchJobFiles {
public:
    DispatchJobFiles(const Services& services, ConversionJob& job, const ConversionSettings& settings)
        : services_(services)
        , capture_(Capture_File_Path(settings.Output_Folder))
        , counter_(services, settings.Output_Folder, PartialCounter::Owner::Dispatch)
    {
        job.Capture_File_Path = capture_;
        QStringList words
            = { QStringLiteral("BAT"), settings.Format, settings.Compression, settings.Resolution, settings.Color };
        if (pdfAChosen(settings))
            words << QStringLiteral("PDFA");
        if (settings.Ocr == 1)
            words << QStringLiteral("OCR");
        captureFileWrite(services_, capture_, job.Job_Target, words);
        counter_.save(0);
    }
    ~DispatchJobFiles()
    {
        captureFileRemove(services_, capture_);
        counter_.remove();
    }
    DispatchJobFiles(const DispatchJobFiles&) = delete;
    DispatchJobFiles& operator=(const DispatchJobFiles&) = delete;

    // The number of partial results the print left, read back from the counter.
    int partialResults() const { return counter_.count(); }

private:
    const Services& services_;
    QString capture_;
    PartialCounter counter_;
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
    if (joinParts(services, numbered, target, pdf) != 0)
        return;
    for (const QString& part : numbered)
        File_del(services, part);
}

// Prints the document to the output printer and waits until its port has
// handed the job over; the target is then written by the job's process.
int printRoad(Context& context, const QString& input, InputKind kind, const QString& printer)
{
    ConversionSettings& settings = context.settings;
    const QString& target = context.job.Job_Target;
    const DispatchJobFiles jobFiles(context.services, context.job, settings);
    const int printed = printAndWait(context.services, input, kind, printer);
    const int parts = jobFiles.partialResults();
    if (parts > 0)
        joinPartialResults(context.services, target, settings, parts);
    if (printed != 0)
        return printed;
    return Existfile(target) == 1 ? 0 : kNothingConverted;
}

// The target of a document named by the first argument. A target that was
// given is replaced by a complete result and sets the format; one derived
// from the input's name never replaces a file. Answers whether it was derived.
bool targetOfArgument(Context& context, const QString& input)
{
    ConversionSettings& settings = context.settings;
    QString& target = context.job.Job_Target;
    if (!target.isEmpty()) {
        settings.Format = Path_Ext(target);
        return false;
    }
    target = Path_AddSep(settings.Output_Folder) + Fit_Name(Path_BaseName(input), u'.' + settings.Format);
    return true;
}

// The document named by the argument text is taken as the job, its result
// beside it; false, and said, when the text names no file.
bool takeNamedDocument(Context& context, const QString& argumentText)
{
    const QFileInfo document(argumentText);
    if (argumentText.isEmpty()) {
        msgNotice(context.services, QStringLiteral("変換するジョブがありません"), kNoJobNoticeSeconds);
        return false;
    }
    if (!document.isFile()) {
        Msg_Box(context.services, QStringLiteral("ファイルが見つかりません : ") + argumentText, Ui::OkOnly,
            QStringLiteral("確認"));
        return false;
    }
    const PathParts parts = Path_Split(document.absoluteFilePath());
    context.job.Job_Ps_Path = document.absoluteFilePath();
    context.job.Job_Target
        = pathJoin(parts.drive, parts.folder, Fit_Name(parts.baseName, u'.' + context.settings.Format));
    return true;
}

} // namespace

DispatchEnd Input_Dispatch(Context& context, const QString& input, NamedBy namedBy)
{
    const Services& services = context.services;
    QString& target = context.job.Job_Target;
    DispatchEnd end;
    const bool byArgument = namedBy == NamedBy::FirstArgument;
    if (!byArgument && !takeNamedDocument(context, input))
        return end;
    const QString document = byArgument ? input : context.job.Job_Ps_Path;
    const bool derived = !byArgument || targetOfArgument(context, input);
    const PendingOutput::Commit mode = derived ? PendingOutput::Commit::AsNew : PendingOutput::Commit::Replace;

    // The document is never its own target: on the file road whichever road
    // it takes; beside the document, where only PostScript writes the target.
    const bool writesTarget = byArgument || inputKind(document) == InputKind::PostScript;
    const DocumentRoad road = writesTarget && refusedAsOwnTarget(services, document, target)
        ? DocumentRoad {}
        : documentRoad(services, document, context.settings);
    if (road.road == DocumentRoad::Convert) {
        end.answer = documentConvert(services, document, target, mode, context.settings);
    } else if (road.road == DocumentRoad::Print && !byArgument) {
        handToPrinter(services, document, Path_Split(document).baseName, context.settings, road.printer);
        end.handedOff = true;
    } else if (road.road == DocumentRoad::Print) {
        // The job's own process writes the target the capture file names: a
        // derived one is a name free now.
        if (derived)
            target = firstFreeName(target, document);
        end.answer = printRoad(context, document, road.kind, road.printer);
    }
    if (byArgument && services.removesGoMarker()) {
        const PathParts parts = Path_Split(input);
        File_del(services, pathJoin(parts.drive, parts.folder, parts.baseName + QStringLiteral(".GO")));
    }
    return end;
}
