#include "startup/Intake.h"

#include "common/ClipText.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "convert/CaptureFile.h"
#include "convert/PrinterQueue.h"
#include "convert/PsJob.h"
#include "convert/TextLayer.h"
#include "convert/TiffPdf.h"
#include "startup/InputDispatch.h"
#include "startup/PartialResults.h"

#include <QFileInfo>

namespace {

const QString kHandoffTag = QStringLiteral("J6420");

const QStringList kResolutions = { QStringLiteral("72"), QStringLiteral("90"), QStringLiteral("100"),
    QStringLiteral("180"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("360"), QStringLiteral("400"),
    QStringLiteral("600"), QStringLiteral("720"), QStringLiteral("1200") };

bool isBatchWord(const QString& key)
{
    return key == QStringLiteral("BAT") || key == QStringLiteral("END");
}

// The words both the command line and the print-capture file know; `asWritten`
// keeps its letter case, not its surrounding blanks.
void applySharedWord(ConversionSettings& settings, const QString& key, const QString& asWritten)
{
    if (key == QStringLiteral("PDFIMG")) {
        settings.Format = QStringLiteral("TIF");
        settings.Pdf_Img = 1;
    } else if (key == QStringLiteral("PDFA")) {
        settings.Format = QStringLiteral("PDF");
        settings.Pdf_A = 1;
    } else if (key == QStringLiteral("OCR")) {
        settings.Ocr = 1;
    } else if (key == QStringLiteral("FAX")) {
        settings.Format = QStringLiteral("TIF");
        settings.Compression = QStringLiteral("G3");
    } else if (key == QStringLiteral("COLOR") || key == QStringLiteral("MONO")) {
        settings.Color = asWritten.trimmed();
    } else if (kResolutions.contains(key)) {
        settings.Resolution = asWritten.trimmed();
    }
}

IntakeResult fileRoad(Context& context, const QStringList& parts)
{
    ConversionJob& job = context.job;
    job.Job_Target = parts.value(1);
    for (qsizetype i = 2; i < parts.size(); ++i) {
        if (isBatchWord(parts.at(i).trimmed().toUpper()))
            job.Batch = true;
    }
    job.jobDocument = QFileInfo(parts.at(0)).absoluteFilePath();
    const int answer = Input_Dispatch(context, parts.at(0)).answer;
    job.Job_Ps_Path
        = Path_AddSep(context.settings.Output_Folder) + Fit_Name(Path_BaseName(job.Job_Target), QStringLiteral(".PS"));

    IntakeResult result;
    result.fileName = Path_FileName(job.Job_Target);
    result.path = answer == 0 ? job.Job_Target : QString();
    result.quit = job.Batch;
    return result;
}

// Whether the job's TIFF becomes a PDF: "PDFimg" chose it, and no later word
// chose another format than TIFF (PDF, JPG).
bool imageToPdf(const ConversionSettings& settings)
{
    return settings.Pdf_Img == 1 && settings.Format.toUpper() == QStringLiteral("TIF");
}

// One printed document may arrive as several print jobs of the output
// printer, one process each, one after another. While more jobs of this
// user wait in the job's queue, a job parks its result as the numbered file
// k and records in "mp.cnt" the print it belongs to and the job expected
// next; the last job joins the numbered files and its own result, in order,
// under its result's name. Parts of a print that did not go on (the expected
// job never came, or failed) are kept under their own names, never joined
// into another print. A job that did not come through the output printer
// has no queue to look at: it neither parks nor joins. Answers true when
// this job's result was parked. A join that fails leaves no result: this
// job's own stays under its name, the parked parts are kept under theirs.
bool multiJob(const Services& services, ConversionSettings& settings, QString& resultPath)
{
    const PrintJobOrigin origin = printJobOrigin();
    if (origin.queue.isEmpty())
        return false;

    const QString folder = Path_AddSep(settings.Output_Folder);
    const PartialCounter counter(services, settings.Output_Folder, PartialCounter::Owner::PrintJobs);
    // Results of "PDFimg" are PDFs while the Format says TIF.
    const bool pdf = imageToPdf(settings) || settings.Format.toUpper() == QStringLiteral("PDF");
    const QString extension = imageToPdf(settings) ? QStringLiteral("PDF") : settings.Format;
    ParkedPrint parked = counter.load();
    if (parked.extension.isEmpty())
        parked.extension = extension;
    const bool goesOn = parked.queue == origin.queue && parked.nextJob == origin.jobId && !resultPath.isEmpty();
    if (parked.parts > 0 && !goesOn) {
        keepOrphanedParts(services, parked, folder, counter, KeptBecause::PrintDidNotGoOn);
        parked = ParkedPrint {};
        parked.extension = extension;
    }
    if (resultPath.isEmpty())
        return false;

    const int k = parked.parts + 1;
    const QList<int> toCome = jobsToCome(services, origin);
    if (!toCome.isEmpty()) {
        parked.parts = k;
        parked.queue = origin.queue;
        parked.nextJob = toCome.first();
        parked.partNames << Path_FileName(resultPath);
        counter.save(parked);
        File_Rename(resultPath, parkedPartPath(folder, k, parked.extension));
        return true;
    }
    if (k > 1) {
        QStringList parts;
        for (int j = 1; j < k; ++j)
            parts << parkedPartPath(folder, j, parked.extension);
        if (joinParts(services, parts + QStringList { resultPath }, resultPath, pdf) != 0) {
            keepOrphanedParts(services, parked, folder, counter, KeptBecause::JoinFailed);
            resultPath.clear();
            return false;
        }
        for (const QString& part : parts)
            File_del(services, part);
    }
    counter.remove();
    return false;
}

IntakeResult printJobRoad(Context& context, const QStringList& arguments, QIODevice& input)
{
    ConversionSettings& settings = context.settings;
    ConversionJob& job = context.job;
    for (const QString& part : arguments)
        applyCommandWord(settings, part);

    job.Capture_File_Path = Capture_File_Path(settings.Output_Folder);
    job.Job_Target.clear();
    job.Job_Ps_Path.clear();
    if (Existfile(job.Capture_File_Path) == 1)
        readCaptureFile(context);
    else
        job.Job_Target = clipHandoffTarget(Clip_Get(context.services), settings.Output_Folder, settings.Format);

    const PendingOutput::Commit mode
        = job.Job_Target.isEmpty() ? PendingOutput::Commit::AsNew : PendingOutput::Commit::Replace;
    IntakeResult result;
    PsJobEnd end;
    result.fileName = Ps_Job_Convert(context.services, input, job, settings, 0, &end);
    if (end.noJob) {
        // Joined by blanks, the arguments may name a document given in
        // several pieces (a path with blanks, unquoted).
        const DispatchEnd dispatched = Input_Dispatch(context, arguments.join(u' '), NamedBy::ArgumentText);
        // A document handed to the printer comes back as a job of its own;
        // the print-capture file is left to that job.
        if (dispatched.handedOff) {
            result.quit = true;
            return result;
        }
        result.fileName = dispatched.answer == 0 ? Path_FileName(job.Job_Target) : QString();
    }
    if (!result.fileName.isEmpty())
        result.path = job.Job_Target;

    if (imageToPdf(settings) && !result.path.isEmpty()) {
        int failure = 0;
        result.path = pdfFromImage(context.services, job.Job_Target, settings.Output_Folder, mode, &failure);
        result.fileName = Path_FileName(result.path);
        if (failure != 0)
            storedJobFailed(failure, job.Job_Ps_Path, end);
        textLayerResult(context.services, result.path, settings);
    }
    result.tryAgain = jobCanPass(end.failure);
    result.failure = end.failure;
    result.kept = end.kept;

    if (multiJob(context.services, settings, result.path)) {
        result.parked = true;
        result.quit = true;
        return result;
    }
    captureFileRemove(context.services, job.Capture_File_Path);
    result.quit = job.Batch && !result.fileName.isEmpty();
    return result;
}

} // namespace

IntakeResult jobIntake(Context& context, const QStringList& arguments, QIODevice& input)
{
    if (namesDocument(arguments))
        return fileRoad(context, arguments);
    return printJobRoad(context, arguments, input);
}

bool namesDocument(const QStringList& arguments)
{
    const QString first = arguments.value(0);
    return !first.isEmpty() && QFileInfo(first).isFile();
}

void applyCommandWord(ConversionSettings& settings, const QString& part)
{
    static const QStringList formats = { QStringLiteral("PDF"), QStringLiteral("TIF"), QStringLiteral("JPG"),
        QStringLiteral("PNG"), QStringLiteral("BMP") };
    const QString key = part.trimmed().toUpper();
    if (formats.contains(key))
        settings.Format = key;
    else
        applySharedWord(settings, key, part);
}

void applyCaptureWord(ConversionSettings& settings, bool& Batch, const QString& field)
{
    static const QStringList formats = { QStringLiteral("PDF"), QStringLiteral("TIF"), QStringLiteral("JPG"),
        QStringLiteral("PNG"), QStringLiteral("BMP"), QStringLiteral("PS") };
    static const QStringList compressions = { QStringLiteral("G3"), QStringLiteral("PB"), QStringLiteral("G4") };
    const QString key = field.trimmed().toUpper();
    if (isBatchWord(key))
        Batch = true;
    else if (formats.contains(key))
        settings.Format = key;
    else if (compressions.contains(key))
        settings.Compression = key;
    else
        applySharedWord(settings, key, field);
}

void readCaptureFile(Context& context)
{
    ConversionJob& job = context.job;
    const QString folder = Path_AddSep(context.settings.Output_Folder);
    const CaptureRequest request = captureFileRead(context.services, job.Capture_File_Path);
    for (const QString& word : request.words)
        applyCaptureWord(context.settings, job.Batch, word);
    // An unreadable file names no target: the job's title names the output.
    if (request.target.isEmpty())
        return;
    job.Job_Ps_Path = folder + Fit_Name(Path_BaseName(request.target), QStringLiteral(".PS"));
    job.Job_Target = QFileInfo(request.target).isAbsolute() ? request.target : folder + request.target;
    Clip_Text(context.services, kHandoffTag + u'|' + Path_FileName(job.Job_Target), 2);
}

QString clipHandoffTarget(const QString& clipText, const QString& outputFolder, const QString& format)
{
    const qsizetype bar = clipText.indexOf(u'|');
    if (bar < 0 || clipText.left(bar) != kHandoffTag)
        return {};
    const QString baseName = Path_BaseName(clipText.mid(bar + 1));
    if (baseName.isEmpty())
        return {};
    return Path_AddSep(outputFolder) + Fit_Name(baseName, u'.' + format);
}
