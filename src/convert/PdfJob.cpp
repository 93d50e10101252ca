#include "convert/PdfJob.h"

#include "common/PendingOutput.h"
#include "convert/FormatModules.h"
#include "convert/JobStore.h"
#include "convert/ResultCheck.h"
#include "convert/ToolFailure.h"
#include "convert/formats/PdfWork.h"

#include <QFile>

namespace {

constexpr char kPdfMagic[] = "%PDF-";

// Writes the job into `path`, with `title` set when the job has none: the
// job's own bytes, or qpdf's rewriting of it, checked as a PDF.
ToolOutcome writeResult(const QString& job, const QString& path, const QString& title)
{
    QString missing;
    PdfWork* pdf = Pdf_Work(missing);
    if (!pdf)
        return Tool_Failure(missing);
    const PdfFacts facts = pdf->facts(job);
    if (!facts.opens)
        return Writer_Failure(path, facts.failure);
    if (title.isEmpty() || !facts.title.isEmpty()) {
        QFile source(job);
        if (!source.open(QIODevice::ReadOnly))
            return Tool_Failure(source.errorString());
        return Ps_Job_Write(source, {}, path);
    }
    const QString failure = pdf->retitle(job, path, title);
    return failure.isEmpty() ? Result_Check(path, ResultKind::Pdf) : Writer_Failure(path, failure);
}

// The facts of a PDF; none without the module (the steps that need it then
// fail where they load it).
PdfFacts factsOf(const QString& path)
{
    QString missing;
    PdfWork* pdf = Pdf_Work(missing);
    return pdf ? pdf->facts(path) : PdfFacts {};
}

} // namespace

bool Is_Pdf_Job(const QByteArray& firstBytes)
{
    return firstBytes.startsWith(kPdfMagic);
}

bool Is_Pdf_File(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && Is_Pdf_Job(file.read(sizeof kPdfMagic - 1));
}

bool Pdf_Needs_Password(const QString& path)
{
    return factsOf(path).needsPassword;
}

QString Pdf_Title(const QString& path)
{
    return factsOf(path).title;
}

int Pdf_Job_Result(const Services& services, const QString& job, PendingOutput& output, const QString& title)
{
    return Tool_Attempts(services, QStringLiteral("Pdf_Job_Result : ") + job + QStringLiteral(" -> ") + output.target(),
        [&] { return output.produce([&](const QString& path) { return writeResult(job, path, title); }); });
}
