#include "convert/TextLayer.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Services.h"
#include "convert/Ghostscript.h"
#include "convert/ResultCheck.h"
#include "convert/ocr/OcrModule.h"
#include "platform/Modules.h"
#include "platform/Ui.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <memory>

namespace {

constexpr int kDefaultResolution = 300;
constexpr int kLowestResolution = 100;
constexpr int kHighestResolution = 600;
constexpr int kMessageSize = 1024;
const QString kProcedure = QStringLiteral("Text_Layer_Result : ");

// The module's entries, all or none.
struct OcrEntries {
    OcrBeginFunction begin = nullptr;
    OcrPageCountFunction pageCount = nullptr;
    OcrPageHasTextFunction pageHasText = nullptr;
    OcrPageFunction page = nullptr;
    OcrWriteFunction write = nullptr;
    OcrEndFunction end = nullptr;
    QString failure;
};

OcrEntries ocrEntries()
{
    const QString module = QString::fromLatin1(kOcrModule);
    OcrEntries entries;
    const auto entry = [&](const char* symbol) {
        const ModuleEntry found = Module_Entry(module, symbol);
        if (!found.function && entries.failure.isEmpty())
            entries.failure = found.failure;
        return found.function;
    };
    entries.begin = reinterpret_cast<OcrBeginFunction>(entry(kOcrBeginEntry));
    entries.pageCount = reinterpret_cast<OcrPageCountFunction>(entry(kOcrPageCountEntry));
    entries.pageHasText = reinterpret_cast<OcrPageHasTextFunction>(entry(kOcrPageHasTextEntry));
    entries.page = reinterpret_cast<OcrPageFunction>(entry(kOcrPageEntry));
    entries.write = reinterpret_cast<OcrWriteFunction>(entry(kOcrWriteEntry));
    entries.end = reinterpret_cast<OcrEndFunction>(entry(kOcrEndEntry));
    return entries;
}

int fail(const Services& services, int number, const QString& text, const QString& pdf, const QString& details = {})
{
    Report_Failure(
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
        if (shown_)
            services_.ui->endProgress();
    }
    PageProgress(const PageProgress&) = delete;
    PageProgress& operator=(const PageProgress&) = delete;

    void show(int page)
    {
        Ui* ui = services_.ui;
        if (!ui)
            return;
        ui->progress(QStringLiteral("文字認識中… %1 / %2 ページ").arg(page).arg(pages_), services_.title);
        shown_ = true;
    }
    bool cancelled() const { return shown_ && services_.ui->progressCancelled(); }

private:
    const Services& services_;
    int pages_;
    bool shown_ = false;
};

// Reads the pages that show no text into their layers, then writes the
// document into `output`.
int layPages(const Services& services, const OcrEntries& ocr, void* job, const QString& pdf, PendingOutput& output,
    const QTemporaryDir& work)
{
    std::array<char, kMessageSize> message {};
    const int pages = ocr.pageCount(job);
    const int dpi = Text_Layer_Resolution();
    const QByteArray workFolder = QFile::encodeName(work.path());
    PageProgress progress(services, pages);
    bool laid = false;
    for (int page = 0; page < pages; ++page) {
        if (ocr.pageHasText(job, page) == 1)
            continue;
        progress.show(page + 1);
        if (progress.cancelled())
            return fail(services, Err::UserInterrupt, QStringLiteral("文字認識を取り消しました"), pdf);
        const QString image = work.filePath(QStringLiteral("page.png"));
        PendingOutput rendered(image);
        const GsExtras onePage { { QStringLiteral("-dFirstPage=%1").arg(page + 1),
                                     QStringLiteral("-dLastPage=%1").arg(page + 1) },
            {}, {}, {} };
        if (const int failed
            = Gs_Run(services, pdf, rendered, QStringLiteral("a4"), QStringLiteral("pnggray -r%1").arg(dpi), onePage);
            failed != 0)
            return failed;
        const int answer = ocr.page(job, page, QFile::encodeName(image).constData(), dpi, workFolder.constData(),
            message.data(), int(message.size()));
        QFile::remove(image);
        if (answer == OcrNoLanguages)
            return fail(services, Err::FileNotFound,
                QStringLiteral("文字認識の言語データがありません（tesseract-ocr-jpn, tesseract-ocr-eng "
                               "を入れてください） : ")
                    + QString::fromUtf8(message.data()),
                pdf);
        if (answer != OcrDone)
            return fail(services, Err::ToolFailed, QStringLiteral("文字認識に失敗しました"), pdf,
                QString::fromUtf8(message.data()));
        laid = true;
    }
    if (!laid)
        return 0;
    const Steps::Failure written = output.produce([&](const QString& path) -> ToolOutcome {
        if (ocr.write(job, QFile::encodeName(path).constData(), message.data(), int(message.size())) != 0)
            return Writer_Failure(path, QString::fromUtf8(message.data()));
        return Result_Check(path, ResultKind::Pdf);
    });
    if (written.number != 0)
        return fail(
            services, written.number, QStringLiteral("文字認識の結果を書けませんでした"), pdf, written.description);
    return 0;
}

} // namespace

int Text_Layer_Resolution()
{
    bool number = false;
    const int asked = qEnvironmentVariableIntValue("KRV_OCR_RESOLUTION", &number);
    return number && asked >= kLowestResolution && asked <= kHighestResolution ? asked : kDefaultResolution;
}

QString Text_Layer_Languages(const ConversionSettings& settings)
{
    const QString languages = settings.Ocr_Languages.trimmed();
    return languages.isEmpty() ? ConversionSettings().Ocr_Languages : languages;
}

int Text_Layer_Result(const Services& services, const QString& pdf, const ConversionSettings& settings)
{
    if (settings.Ocr != 1 || pdf.isEmpty() || Path_Ext(pdf, 1) != QStringLiteral("PDF"))
        return 0;
    const OcrEntries ocr = ocrEntries();
    if (!ocr.failure.isEmpty())
        return fail(services, Err::FileNotFound,
            QStringLiteral("文字認識のモジュールを読み込めません（libtesseract を入れてください）"), pdf, ocr.failure);
    const QTemporaryDir work;
    if (!work.isValid())
        return fail(services, Err::PathFileAccess, QStringLiteral("作業フォルダを作れません"), pdf, work.errorString());
    std::array<char, kMessageSize> message {};
    const std::unique_ptr<void, OcrEndFunction> job(
        ocr.begin(QFile::encodeName(pdf).constData(), Text_Layer_Languages(settings).toUtf8().constData(),
            message.data(), int(message.size())),
        ocr.end);
    if (!job)
        return fail(services, Err::ToolFailed, QStringLiteral("文字認識のため PDF を読めません"), pdf,
            QString::fromUtf8(message.data()));
    PendingOutput output(pdf);
    return layPages(services, ocr, job.get(), pdf, output, work);
}
