#include "convert/TiffPdf.h"

#include "common/Process.h"
#include "convert/ToolFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace {

// tiff2pdf ends with 0 even when it could not read the image data; its
// error lines (libtiff's warnings aside) tell.
bool printsError(const QByteArray& standardError)
{
    for (const QByteArray& line : standardError.split('\n')) {
        if (!line.trimmed().isEmpty() && !line.contains("Warning"))
            return true;
    }
    return false;
}

// A qpdf pipeline that ends in a QSaveFile.
class Pl_SaveFile : public Pipeline {
public:
    explicit Pl_SaveFile(QSaveFile& file)
        : Pipeline("save file", nullptr)
        , file_(file)
    {
    }

    void write(unsigned char const* data, size_t length) override
    {
        const auto size = static_cast<qint64>(length);
        if (file_.write(reinterpret_cast<const char*>(data), size) != size)
            throw std::runtime_error(file_.errorString().toStdString());
    }
    void finish() override { }

private:
    QSaveFile& file_;
};

void openPdf(QPDF& pdf, const QString& path)
{
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(path).constData());
}

// The joined document goes to a uniquely named file in the target's folder
// that replaces the target only once it is complete.
void appendPages(const QString& target, const QString& appended)
{
    QPDF joined;
    openPdf(joined, target);
    QPDF source;
    openPdf(source, appended);
    QPDFPageDocumentHelper pages(joined);
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(source).getAllPages())
        pages.addPage(page, false);

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    Pl_SaveFile sink(file);
    QPDFWriter writer(joined);
    writer.setOutputPipeline(&sink);
    writer.write();
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace

int Tif_To_Pdf(const QString& tiff, const QString& pdf)
{
    const QString found = Search_path(QStringLiteral("tiff2pdf"));
    const QString program = found.isEmpty() ? QStringLiteral("tiff2pdf") : found;
    // Absolute paths keep a name starting with "-" from being read as a switch.
    const QStringList arguments
        = { QStringLiteral("-o"), QFileInfo(pdf).absoluteFilePath(), QFileInfo(tiff).absoluteFilePath() };
    return Tool_Attempts(QStringLiteral("Tif_To_Pdf : ") + Command_Text(program, arguments), [&] {
        const ProgramRun run = Run_Program(program, arguments);
        ToolOutcome outcome = Tool_Outcome(run, pdf);
        if (outcome.number == 0 && printsError(run.standardError))
            outcome = Tool_Failure(QString::fromLocal8Bit(run.standardError));
        if (outcome.number != 0)
            QFile::remove(pdf);
        return outcome;
    });
}

int Pdf_Append(const QString& target, const QString& appended)
{
    return Tool_Attempts(QStringLiteral("Pdf_Append : ") + target + QStringLiteral(" <- ") + appended, [&] {
        try {
            appendPages(target, appended);
            return ToolOutcome {};
        } catch (const std::exception& failure) {
            return Tool_Failure(QString::fromLocal8Bit(failure.what()));
        }
    });
}
