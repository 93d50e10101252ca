// The PDF module: R3817's work on PDFs with the qpdf library.

#include "convert/formats/PdfPages.h"
#include "convert/formats/PdfWork.h"

#include <QFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace {

// A qpdf pipeline that ends in a file.
class Pl_File : public Pipeline {
public:
    // The pipeline is the last of its chain (no next stage) and only borrows the QFile, which must
    // stay open until the writer is done with it.
    explicit Pl_File(QFile& file)
        : Pipeline("file", nullptr)
        , file_(file)
    {
    }

    void write(unsigned char const* data, size_t length) override
    {
        const auto size = static_cast<qint64>(length);
        // A short write throws, which stops QPDFWriter::write; join then answers the file's error
        // text through its catch.
        if (file_.write(reinterpret_cast<const char*>(data), size) != size)
            throw std::runtime_error(file_.errorString().toStdString());
    }
    // Nothing is flushed here: join flushes the QFile itself once the writer returns.
    void finish() override { }

private:
    QFile& file_;
};

// Warnings are suppressed rather than printed; qpdf's default recovery of a damaged file stays on,
// unlike in defect.
void openPdf(QPDF& pdf, const QString& path)
{
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(path).constData());
}

// The title comes from the trailer's /Info dictionary, decoded to UTF-8 by qpdf; it is empty when
// /Info or /Title is missing or of another type.
QString titleOf(QPDF& pdf)
{
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (!info.isDictionary())
        return {};
    QPDFObjectHandle title = info.getKey("/Title");
    return title.isString() ? QString::fromStdString(title.getUTF8Value()).trimmed() : QString();
}

QString failureText(const std::exception& failure)
{
    return QString::fromLocal8Bit(failure.what());
}

class QpdfWork : public PdfWork {
public:
    QString defect(const QString& path) override
    {
        try {
            QPDF pdf;
            pdf.setSuppressWarnings(true);
            // With recovery off, a broken cross-reference table throws instead of being rebuilt,
            // so a file that opens only after repair is reported.
            pdf.setAttemptRecovery(false);
            pdf.processFile(QFile::encodeName(path).constData());
            const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
            if (pages.empty())
                return QStringLiteral("ページがありません");
            for (QPDFPageObjectHelper page : pages) {
                if (!page.getObjectHandle().isDictionary())
                    return QStringLiteral("ページが壊れています");
            }
            // Warnings are kept rather than printed, so any warning raised while reading the pages
            // becomes the answer, as the first one's text.
            if (pdf.anyWarnings())
                return QString::fromStdString(pdf.getWarnings().front().what());
        } catch (const std::exception& failure) {
            return failureText(failure);
        }
        return {};
    }

    PdfFacts facts(const QString& path) override
    {
        PdfFacts facts;
        try {
            QPDF pdf;
            openPdf(pdf, path);
            // This is set before the title is read, so an exception from titleOf leaves opens true
            // with failure also set.
            facts.opens = true;
            facts.title = titleOf(pdf);
        } catch (const QPDFExc& failure) {
            // QPDFExc is caught before std::exception, its base, so a password refusal can be told
            // apart from other failures.
            facts.needsPassword = failure.getErrorCode() == qpdf_e_password;
            facts.failure = failureText(failure);
        } catch (const std::exception& failure) {
            facts.failure = failureText(failure);
        }
        return facts;
    }

    QString join(const QStringList& parts, const QString& joined) override
    {
        try {
            // The documents must stay alive until writer.write() returns: the pages added to the
            // first are read from the others only while it is written.
            const std::vector<std::unique_ptr<QPDF>> documents = pdfJoined(parts, openPdf);
            QFile file(joined);
            if (!file.open(QIODevice::WriteOnly))
                return file.errorString();
            Pl_File sink(file);
            QPDFWriter writer(*documents.front());
            writer.setOutputPipeline(&sink);
            writer.write();
            if (!file.flush())
                return file.errorString();
        } catch (const std::exception& failure) {
            return failureText(failure);
        }
        return {};
    }

    QString retitle(const QString& job, const QString& path, const QString& title) override
    {
        try {
            QPDF pdf;
            openPdf(pdf, job);
            QPDFObjectHandle trailer = pdf.getTrailer();
            // A missing or non-dictionary /Info is replaced by a new indirect dictionary, so the
            // title has somewhere to go.
            if (!trailer.getKey("/Info").isDictionary())
                trailer.replaceKey("/Info", pdf.makeIndirectObject(QPDFObjectHandle::newDictionary()));
            trailer.getKey("/Info").replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
            // The writer keeps the name's pointer, not its bytes: they must outlive it.
            const QByteArray name = QFile::encodeName(path);
            QPDFWriter writer(pdf, name.constData());
            writer.write();
        } catch (const std::exception& failure) {
            return failureText(failure);
        }
        return {};
    }
};

} // namespace

extern "C" PdfWork* r3817_pdf_work()
{
    static QpdfWork work;
    return &work;
}
