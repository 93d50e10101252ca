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
    PdfWork* pdf = pdfWork(missing);
    if (!pdf)
        return toolFailure(missing);
    const PdfFacts facts = pdf->facts(job);
    if (!facts.opens)
        return writerFailure(path, facts.failure);
    if (title.isEmpty() || !facts.title.isEmpty()) {
        QFile source(job);
        if (!source.open(QIODevice::ReadOnly))
            return toolFailure(source.errorString());
        return psJobWrite(source, {}, path);
    }
    const QString failure = pdf->retitle(job, path, title);
    return failure.isEmpty() ? resultCheck(path, ResultKind::Pdf) : writerFailure(path, failure);
}

// The facts of a PDF; none without the module (the steps that need it then
// fail where they load it).
PdfFacts factsOf(const QString& path)
{
    QString missing;
    PdfWork* pdf = pdfWork(missing);
    return pdf ? pdf->facts(path) : PdfFacts {};
}

} // namespace

bool isPdfJob(const QByteArray& firstBytes)
{
    return firstBytes.startsWith(kPdfMagic);
}

bool isPdfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isPdfJob(file.read(sizeof kPdfMagic - 1));
}

bool pdfNeedsPassword(const QString& path)
{
    return factsOf(path).needsPassword;
}

QString pdfTitle(const QString& path)
{
    return factsOf(path).title;
}

int pdfJobResult(const Services& services, const QString& job, PendingOutput& output, const QString& title)
{
    return toolAttempts(services, QStringLiteral("Pdf_Job_Result : ") + job + QStringLiteral(" -> ") + output.target(),
        [&] { return output.produce([&](const QString& path) { return writeResult(job, path, title); }); });
}
