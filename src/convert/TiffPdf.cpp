/*
 * Turns a TIFF into a PDF with the tiff2pdf program, and joins PDFs through the loaded PDF module.
 * Each write goes to a PendingOutput's working path under toolAttempts and is checked as a PDF;
 * the target is replaced only when produce commits it. pdfFromImage names the PDF after the TIFF
 * in a given folder and deletes the TIFF either way.
 */
#include "convert/TiffPdf.h"

#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Process.h"
#include "convert/FormatModules.h"
#include "convert/ResultCheck.h"
#include "convert/ToolFailure.h"
#include "convert/formats/PdfWork.h"

#include <QFile>
#include <QFileInfo>

namespace {

// tiff2pdf ends with 0 even when it could not read the image data; its
// error lines (libtiff's warnings aside) tell.
bool printsError(const QByteArray& standardError)
{
    // A run counts as failed if any non-blank line of its error output lacks the word Warning.
    for (const QByteArray& line : standardError.split('\n')) {
        if (!line.trimmed().isEmpty() && !line.contains("Warning"))
            return true;
    }
    return false;
}

ToolOutcome joinInto(const QStringList& parts, PendingOutput& output)
{
    // Joins the parts into the pending path with the PDF module, then checks the result as a PDF.
    // A missing module or a join error becomes the failure, and produce commits only when the
    // outcome is 0.
    return output.produce([&](const QString& path) {
        QString missing;
        PdfWork* pdf = pdfWork(missing);
        if (!pdf)
            return toolFailure(missing);
        const QString failure = pdf->join(parts, path);
        return failure.isEmpty() ? resultCheck(path, ResultKind::Pdf) : writerFailure(path, failure);
    });
}

} // namespace

int Tif_To_Pdf(const Services& services, const QString& tiff, const QString& pdf)
{
    PendingOutput output(pdf);
    return Tif_To_Pdf(services, tiff, output);
}

int Tif_To_Pdf(const Services& services, const QString& tiff, PendingOutput& output)
{
    const QString found = Search_path(services, QStringLiteral("tiff2pdf"));
    // Without a found path, the bare program name is passed on as it is.
    const QString program = found.isEmpty() ? QStringLiteral("tiff2pdf") : found;
    // Absolute paths keep a name starting with "-" from being read as a switch.
    const auto arguments = [&](const QString& output) {
        return QStringList { QStringLiteral("-o"), QFileInfo(output).absoluteFilePath(),
            QFileInfo(tiff).absoluteFilePath() };
    };
    // The logged command names the final target, while each attempt writes to the pending path
    // that produce hands out.
    return toolAttempts(
        services, QStringLiteral("Tif_To_Pdf : ") + commandText(program, arguments(output.target())), [&] {
            return output.produce([&](const QString& path) {
                const ProgramRun run = Run_Program(services, program, arguments(path));
                const ToolOutcome outcome = checkedOutcome(run, path, ResultKind::Pdf);
                // A zero exit that passed the check still fails when tiff2pdf printed error lines.
                if (outcome.number == 0 && printsError(run.standardError))
                    return toolFailure(QString::fromLocal8Bit(run.standardError));
                return outcome;
            });
        });
}

QString pdfFromImage(const Services& services, const QString& tiff, const QString& outputFolder,
    PendingOutput::Commit mode, int* failure)
{
    // The PDF takes the TIFF's base name, with .PDF fitted onto it, in the output folder, and is
    // committed in the mode given.
    PendingOutput pdf(Path_AddSep(outputFolder) + Fit_Name(Path_BaseName(tiff), QStringLiteral(".PDF")), mode);
    const int answer = Tif_To_Pdf(services, tiff, pdf);
    // The TIFF is deleted whether or not the conversion worked.
    File_Kill(tiff);
    if (failure)
        *failure = answer;
    // The committed path on success, an empty string otherwise; the number goes to *failure when a
    // pointer is given.
    return answer == 0 ? pdf.committedPath() : QString();
}

int Pdf_Append(const Services& services, const QString& target, const QString& appended)
{
    PendingOutput output(target);
    return toolAttempts(services, QStringLiteral("Pdf_Append : ") + target + QStringLiteral(" <- ") + appended, [&] {
        // The target is the first part, so the appended pages follow its own, and the joined file
        // replaces the target on commit.
        return joinInto({ target, appended }, output);
    });
}

int pdfJoin(const Services& services, const QStringList& parts, PendingOutput& output)
{
    return toolAttempts(services,
        QStringLiteral("Pdf_Join : ") + output.target() + QStringLiteral(" <- ") + parts.join(QStringLiteral(", ")),
        [&] { return joinInto(parts, output); });
}
