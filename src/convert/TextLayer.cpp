/*
 * Adds an OCR text layer to a PDF result, one page at a time. textLayerResult checks the settings
 * and extension, loads the OCR module, makes a temporary work folder and opens an OcrJob on the
 * PDF. layPages then renders each page without text to a grayscale PNG with Ghostscript and hands
 * it to the job at the same resolution. At the end, the job writes the whole document through a
 * PendingOutput on the PDF itself, which is checked as a PDF before it replaces the file.
 */
#include "convert/TextLayer.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Services.h"
#include "convert/FormatModules.h"
#include "convert/Ghostscript.h"
#include "convert/ResultCheck.h"
#include "convert/ocr/OcrWork.h"
#include "platform/Ui.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kDefaultResolution = 300;
constexpr int kLowestResolution = 100;
constexpr int kHighestResolution = 600;
const QString kProcedure = QStringLiteral("Text_Layer_Result : ");

// Reports the failure with any details appended after " : ", naming the procedure and the PDF,
// then returns the number so callers can return it directly.
int fail(const Services& services, int number, const QString& text, const QString& pdf, const QString& details = {})
{
    reportFailure(
        services, number, details.isEmpty() ? text : text + QStringLiteral(" : ") + details, kProcedure + pdf);
    return number;
}

// The progress window, from the first page read on; closed with this object.
class PageProgress {
public:
    PageProgress(const Services& services, int pages)
        : services_(services)
        , pages_(pages)
    {
    }
    ~PageProgress()
    {
        // The progress window is closed only if show() opened it, so a run in which every page has
        // text never opens or closes one.
        if (shown_)
            services_.ui->endProgress();
    }
    PageProgress(const PageProgress&) = delete;
    PageProgress& operator=(const PageProgress&) = delete;

    void show(int page)
    {
        Ui* ui = services_.ui;
        // Without a UI nothing is shown and shown_ stays false, which keeps cancelled() false.
        if (!ui)
            return;
        ui->progress(QStringLiteral("文字認識中… %1 / %2 ページ").arg(page).arg(pages_), services_.title);
        shown_ = true;
    }
    // shown_ is tested first, so progressCancelled is asked only after the window was opened.
    bool cancelled() const { return shown_ && services_.ui->progressCancelled(); }

private:
    const Services& services_;
    int pages_;
    bool shown_ = false;
};

// Reads the pages that show no text into their layers, then writes the
// document into `output`.
int layPages(
    const Services& services, OcrJob& job, const QString& pdf, PendingOutput& output, const QTemporaryDir& work)
{
    const int pages = job.pageCount();
    const int dpi = textLayerResolution();
    const std::string workFolder = QFile::encodeName(work.path()).toStdString();
    PageProgress progress(services, pages);
    bool laid = false;
    for (int page = 0; page < pages; ++page) {
        // Pages that already carry text are skipped and never rendered.
        if (job.pageHasText(page))
            continue;
        // Progress counts pages from 1, while the job uses 0-based indices.
        progress.show(page + 1);
        if (progress.cancelled())
            return fail(services, Err::UserInterrupt, QStringLiteral("文字認識を取り消しました"), pdf);
        // The same page.png in the work folder is reused for each page and removed after it is
        // read.
        const QString image = work.filePath(QStringLiteral("page.png"));
        PendingOutput rendered(image);
        // First and last page both set to page + 1 make Ghostscript render just this page; e.g.
        // index 2 renders page 3.
        const GsExtras onePage { { QStringLiteral("-dFirstPage=%1").arg(page + 1),
                                     QStringLiteral("-dLastPage=%1").arg(page + 1) },
            {}, {}, {} };
        // Renders at dpi, the same value job.page is given for the image below.
        if (const int failed
            = Gs_Run(services, pdf, rendered, QStringLiteral("a4"), QStringLiteral("pnggray -r%1").arg(dpi), onePage);
            failed != 0)
            return failed;
        std::string failure;
        const OcrPageAnswer answer = job.page(page, QFile::encodeName(image).toStdString(), dpi, workFolder, failure);
        // Removed before the answer is looked at, so a failed page leaves no image behind.
        QFile::remove(image);
        if (answer == OcrPageAnswer::NoLanguages)
            return fail(services, Err::FileNotFound,
                QStringLiteral("文字認識の言語データがありません（tesseract-ocr-jpn, tesseract-ocr-eng "
                               "を入れてください） : ")
                    + QString::fromStdString(failure),
                pdf);
        if (answer != OcrPageAnswer::Done)
            return fail(services, Err::ToolFailed, QStringLiteral("文字認識に失敗しました"), pdf,
                QString::fromStdString(failure));
        laid = true;
    }
    // When no page needed reading, the PDF is left untouched and nothing is written.
    if (!laid)
        return 0;
    // The job writes the whole document to the pending path. A write error goes through
    // writerFailure; otherwise the file must pass the PDF check before produce commits it over the
    // original.
    const Steps::Failure written = output.produce([&](const QString& path) -> ToolOutcome {
        const std::string failure = job.write(QFile::encodeName(path).toStdString());
        if (!failure.empty())
            return writerFailure(path, QString::fromStdString(failure));
        return resultCheck(path, ResultKind::Pdf);
    });
    if (written.number != 0)
        return fail(
            services, written.number, QStringLiteral("文字認識の結果を書けませんでした"), pdf, written.description);
    return 0;
}

} // namespace

int textLayerResolution()
{
    bool number = false;
    const int asked = qEnvironmentVariableIntValue("KRV_OCR_RESOLUTION", &number);
    return number && asked >= kLowestResolution && asked <= kHighestResolution ? asked : kDefaultResolution;
}

QString textLayerLanguages(const ConversionSettings& settings)
{
    const QString languages = settings.Ocr_Languages.trimmed();
    return languages.isEmpty() ? ConversionSettings().Ocr_Languages : languages;
}

int textLayerResult(const Services& services, const QString& pdf, const ConversionSettings& settings)
{
    // Anything but Ocr 1, an empty path or an extension other than PDF answers 0 with no work
    // done.
    if (settings.Ocr != 1 || pdf.isEmpty() || Path_Ext(pdf, 1) != QStringLiteral("PDF"))
        return 0;
    QString moduleFailure;
    OcrWork* ocr = ocrWork(moduleFailure);
    if (!ocr)
        return fail(services, Err::FileNotFound,
            QStringLiteral("文字認識のモジュールを読み込めません（libtesseract を入れてください）"), pdf,
            moduleFailure);
    // The temporary folder and its files are removed when this function returns, after layPages is
    // done with them.
    const QTemporaryDir work;
    if (!work.isValid())
        return fail(services, Err::PathFileAccess, QStringLiteral("作業フォルダを作れません"), pdf, work.errorString());
    std::string failure;
    const std::unique_ptr<OcrJob> job
        = ocr->begin(QFile::encodeName(pdf).toStdString(), textLayerLanguages(settings).toStdString(), failure);
    if (!job)
        return fail(services, Err::ToolFailed, QStringLiteral("文字認識のため PDF を読めません"), pdf,
            QString::fromStdString(failure));
    // The pending output targets the input PDF itself, so the original is replaced only on a
    // successful commit.
    PendingOutput output(pdf);
    return layPages(services, *job, pdf, output, work);
}
