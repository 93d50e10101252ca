/*
 * Stores an incoming print job and converts it to the chosen format, recording how it ended in
 * PsJobEnd. Ps_Job_Convert reads the header, stores the job (as a PDF job or as PostScript),
 * optionally lets the user name the result, then copies, passes through or converts the stored
 * file into a PendingOutput. psFileConvert picks the converter: PDF/A, a PDF passed on as it is,
 * pdfwrite, or an image device. A failure whose cause can pass leaves the job kept, either by the
 * print queue or as the stored file.
 */
#include "convert/PsJob.h"

#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Services.h"
#include "convert/Ghostscript.h"
#include "convert/JobStore.h"
#include "convert/JobTitle.h"
#include "convert/ManualNaming.h"
#include "convert/PdfA.h"
#include "convert/PdfJob.h"
#include "convert/PrinterQueue.h"
#include "convert/PsJobStart.h"
#include "convert/TextLayer.h"
#include "platform/Session.h"

#include <QFileInfo>

bool jobCanPass(int failure)
{
    // Any failure not in this list, 0 included, keeps nothing.
    static const QList<int> passing = { Err::DiskFull, Err::PermissionDenied, Err::PathFileAccess, Err::PathNotFound,
        Err::DeviceIo, Err::FileNotFound };
    return passing.contains(failure);
}

void storedJobFailed(int failure, const QString& storedJob, PsJobEnd& end)
{
    // The failure is always recorded, whether or not the job is kept.
    end.failure = failure;
    if (!jobCanPass(failure))
        return;
    // When the queue holds the job, the stored copy is deleted and `kept` stays empty.
    if (printJobQueued()) {
        File_Kill(storedJob);
    } else {
        end.kept = storedJob;
        // Now the only copy of the job: it was stored without waiting for the disk.
        syncToDisk(storedJob);
    }
}

QString Ps_Job_Convert(const Services& services, QIODevice& input, ConversionJob& job,
    const ConversionSettings& settings, int keepFlag, PsJobEnd* end)
{
    // Lets the code below write `ending` even when the caller passed no PsJobEnd.
    PsJobEnd ignored;
    PsJobEnd& ending = end ? *end : ignored;
    const PsJobStart start = psJobStart(input);
    // An empty input stores nothing and names nothing.
    if (start.bytes.isEmpty()) {
        ending.noJob = true;
        return {};
    }
    // References, so the naming done by the store and nameTarget steps reaches the caller's job.
    QString& Job_Target = job.Job_Target;
    QString& Job_Ps_Path = job.Job_Ps_Path;

    // A result named after the title never replaces a file; a target that was
    // asked for is replaced, by a complete result only.
    PendingOutput::Commit mode = Job_Target.isEmpty() ? PendingOutput::Commit::AsNew : PendingOutput::Commit::Replace;
    const bool pdf = isPdfJob(start.bytes);
    // Only PDF jobs take the backend's title; PostScript jobs are named from their header.
    const QString jobTitle = pdf ? titleDecode(printJobTitle()) : QString();
    const int stored = pdf
        ? storePdfJob(services, input, start.bytes, settings, jobTitle, Job_Ps_Path, Job_Target, ending.kept)
        : storePsJob(services, input, start, settings, Job_Ps_Path, Job_Target, ending.kept);
    // A failed store has already set `ending.kept` itself; storedJobFailed is not used here.
    if (stored != 0) {
        ending.failure = stored;
        return {};
    }
    // Taken before nameTarget runs, so the notice below can say the automatic name was kept.
    const bool manualUnasked = settings.Name_Mode == QStringLiteral("手動") && !canAsk(services);
    // nameTarget may change both the target and how it is committed.
    if (settings.Name_Mode == QStringLiteral("手動"))
        mode = nameTarget(services, Job_Target, Job_Ps_Path, mode);
    // The folder is made for the final name, after any renaming in the dialog.
    Dir_Make(QFileInfo(Job_Target).absolutePath());
    PendingOutput result(Job_Target, mode);
    int answer = 0;
    // Format "PS" copies the stored job as it is; a PDF job asked for as plain PDF is passed
    // through with its title.
    if (settings.Format == QStringLiteral("PS"))
        answer = copyStoredJob(services, Job_Ps_Path, result);
    else if (pdf && settings.Format == QStringLiteral("PDF") && !pdfAChosen(settings))
        answer = pdfJobResult(services, Job_Ps_Path, result, jobTitle);
    else
        answer = psFileConvert(services, Job_Ps_Path, result, settings);
    // A failed job keeps its PostScript for another try.
    if (answer != 0) {
        storedJobFailed(answer, Job_Ps_Path, ending);
        return {};
    }
    // From here Job_Target is the path the result was committed to.
    Job_Target = result.committedPath();
    textLayerResult(services, Job_Target, settings);
    if (manualUnasked)
        msgNotice(
            services, QStringLiteral("画面がないため保存先を選べません。自動の名前で保存しました : ") + Job_Target, 0);
    // The stored job is deleted only after success; a failure returned above keeps it.
    if (keepFlag == 1)
        File_del(services, Job_Ps_Path);
    return Path_FileName(Job_Target);
}

int psFileConvert(
    const Services& services, const QString& psPath, const QString& target, const ConversionSettings& settings)
{
    // Uses PendingOutput's default commit mode.
    Dir_Make(QFileInfo(target).absolutePath());
    PendingOutput output(target);
    return psFileConvert(services, psPath, output, settings);
}

int psFileConvert(
    const Services& services, const QString& psPath, PendingOutput& output, const ConversionSettings& settings)
{
    // A PDF job's own bytes cannot be taken to conform: it is written anew too.
    if (pdfAChosen(settings))
        return pdfAConvert(services, psPath, output, QFileInfo(output.target()).completeBaseName(),
            services.session ? services.session->loginName() : QString());
    // Decided by the file's first bytes, so a stored PDF job is written unchanged, given no title
    // to add.
    if (settings.Format == QStringLiteral("PDF") && isPdfFile(psPath))
        return pdfJobResult(services, psPath, output, {});
    // Plain PDF goes through pdfwrite on A4 paper.
    if (settings.Format == QStringLiteral("PDF"))
        return Gs_Run(services, psPath, output, QStringLiteral("a4"), QStringLiteral("pdfwrite"));
    return Gs_Convert(services, psPath, output, settings.Format, settings.Compression, settings.Resolution,
        settings.Color, QStringLiteral("a4"));
}
