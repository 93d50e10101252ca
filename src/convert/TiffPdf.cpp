#include "convert/TiffPdf.h"

#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Process.h"
#include "convert/ResultCheck.h"
#include "convert/ToolFailure.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <stdexcept>
#include <vector>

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

// A qpdf pipeline that ends in a file.
class Pl_File : public Pipeline {
public:
    explicit Pl_File(QFile& file)
        : Pipeline("file", nullptr)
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
    QFile& file_;
};

void openPdf(QPDF& pdf, const QString& path)
{
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(path).constData());
}

// Writes the pages of the parts, in order, into `joinedPath`: the first
// part's document receives the pages of the others.
void writeJoined(const QStringList& parts, const QString& joinedPath)
{
    // Every part stays open until the joined file is written: its pages are
    // copied from it then.
    std::vector<std::unique_ptr<QPDF>> documents;
    for (const QString& part : parts) {
        documents.push_back(std::make_unique<QPDF>());
        openPdf(*documents.back(), part);
    }
    QPDFPageDocumentHelper pages(*documents.front());
    for (size_t k = 1; k < documents.size(); ++k) {
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*documents[k]).getAllPages())
            pages.addPage(page, false);
    }

    QFile file(joinedPath);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    Pl_File sink(file);
    QPDFWriter writer(*documents.front());
    writer.setOutputPipeline(&sink);
    writer.write();
    if (!file.flush())
        throw std::runtime_error(file.errorString().toStdString());
}

ToolOutcome joinInto(const QStringList& parts, PendingOutput& output)
{
    return output.produce([&](const QString& path) {
        try {
            writeJoined(parts, path);
        } catch (const std::exception& failure) {
            return Writer_Failure(path, QString::fromLocal8Bit(failure.what()));
        }
        return Result_Check(path, ResultKind::Pdf);
    });
}

} // namespace

int Tif_To_Pdf(const QString& tiff, const QString& pdf)
{
    PendingOutput output(pdf);
    return Tif_To_Pdf(tiff, output);
}

int Tif_To_Pdf(const QString& tiff, PendingOutput& output)
{
    const QString found = Search_path(QStringLiteral("tiff2pdf"));
    const QString program = found.isEmpty() ? QStringLiteral("tiff2pdf") : found;
    // Absolute paths keep a name starting with "-" from being read as a switch.
    const auto arguments = [&](const QString& output) {
        return QStringList { QStringLiteral("-o"), QFileInfo(output).absoluteFilePath(),
            QFileInfo(tiff).absoluteFilePath() };
    };
    return Tool_Attempts(QStringLiteral("Tif_To_Pdf : ") + Command_Text(program, arguments(output.target())), [&] {
        return output.produce([&](const QString& path) {
            const ProgramRun run = Run_Program(program, arguments(path));
            const ToolOutcome outcome = Checked_Outcome(run, path, ResultKind::Pdf);
            if (outcome.number == 0 && printsError(run.standardError))
                return Tool_Failure(QString::fromLocal8Bit(run.standardError));
            return outcome;
        });
    });
}

QString Pdf_From_Image(const QString& tiff, const QString& outputFolder, PendingOutput::Commit mode, int* failure)
{
    PendingOutput pdf(Path_AddSep(outputFolder) + Fit_Name(Path_BaseName(tiff), QStringLiteral(".PDF")), mode);
    const int answer = Tif_To_Pdf(tiff, pdf);
    File_Kill(tiff);
    if (failure)
        *failure = answer;
    return answer == 0 ? pdf.committedPath() : QString();
}

int Pdf_Append(const QString& target, const QString& appended)
{
    PendingOutput output(target);
    return Tool_Attempts(QStringLiteral("Pdf_Append : ") + target + QStringLiteral(" <- ") + appended, [&] {
        return joinInto({ target, appended }, output);
    });
}

int Pdf_Join(const QStringList& parts, PendingOutput& output)
{
    return Tool_Attempts(
        QStringLiteral("Pdf_Join : ") + output.target() + QStringLiteral(" <- ") + parts.join(QStringLiteral(", ")),
        [&] { return joinInto(parts, output); });
}
