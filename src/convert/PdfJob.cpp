#include "convert/PdfJob.h"

#include "common/PendingOutput.h"
#include "convert/PsJob.h"
#include "convert/ResultCheck.h"
#include "convert/ToolFailure.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

constexpr char kPdfMagic[] = "%PDF-";

void openPdf(QPDF& pdf, const QString& path)
{
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(path).constData());
}

QString titleOf(QPDF& pdf)
{
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (!info.isDictionary())
        return {};
    QPDFObjectHandle title = info.getKey("/Title");
    return title.isString() ? QString::fromStdString(title.getUTF8Value()).trimmed() : QString();
}

// Writes the job into `path`, with `title` set when the job has none: the
// job's own bytes, or qpdf's rewriting of it, checked as a PDF.
ToolOutcome writeResult(const QString& job, const QString& path, const QString& title)
{
    try {
        QPDF pdf;
        openPdf(pdf, job);
        if (title.isEmpty() || !titleOf(pdf).isEmpty()) {
            QFile source(job);
            if (!source.open(QIODevice::ReadOnly))
                return Tool_Failure(source.errorString());
            return Ps_Job_Write(source, {}, path);
        }
        QPDFObjectHandle trailer = pdf.getTrailer();
        if (!trailer.getKey("/Info").isDictionary())
            trailer.replaceKey("/Info", pdf.makeIndirectObject(QPDFObjectHandle::newDictionary()));
        trailer.getKey("/Info").replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
        // The writer keeps the name's pointer, not its bytes: they must outlive it.
        const QByteArray name = QFile::encodeName(path);
        QPDFWriter writer(pdf, name.constData());
        writer.write();
    } catch (const std::exception& failure) {
        return Writer_Failure(path, QString::fromLocal8Bit(failure.what()));
    }
    return Result_Check(path, ResultKind::Pdf);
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
    try {
        QPDF pdf;
        openPdf(pdf, path);
        return false;
    } catch (const QPDFExc& failure) {
        return failure.getErrorCode() == qpdf_e_password;
    } catch (const std::exception&) {
        return false;
    }
}

QString Pdf_Title(const QString& path)
{
    try {
        QPDF pdf;
        openPdf(pdf, path);
        return titleOf(pdf);
    } catch (const std::exception&) {
        return {};
    }
}

int Pdf_Job_Result(const QString& job, PendingOutput& output, const QString& title)
{
    return Tool_Attempts(QStringLiteral("Pdf_Job_Result : ") + job + QStringLiteral(" -> ") + output.target(),
        [&] { return output.produce([&](const QString& path) { return writeResult(job, path, title); }); });
}
