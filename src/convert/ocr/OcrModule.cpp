#include "convert/ocr/OcrModule.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

void tell(char* message, int messageSize, const std::string& text)
{
    if (!message || messageSize <= 0)
        return;
    const size_t size = std::min(text.size(), size_t(messageSize - 1));
    std::memcpy(message, text.data(), size);
    message[size] = '\0';
}

// Finds whether a content stream shows text: any text-showing operator,
// also of invisible text (a layer made before).
class TextFinder : public QPDFObjectHandle::ParserCallbacks {
public:
    void handleObject(QPDFObjectHandle object) override
    {
        static const std::set<std::string> showing = { "Tj", "TJ", "'", "\"" };
        if (object.isOperator() && showing.count(object.getOperatorValue()))
            found = true;
    }
    void handleEOF() override { }

    bool found = false;
};

bool showsText(QPDFPageObjectHelper& page)
{
    TextFinder finder;
    page.parseContents(&finder);
    if (finder.found)
        return true;
    // One level of form XObjects: where applications put whole pages.
    for (auto& [name, form] : page.getFormXObjects()) {
        form.parseAsContents(&finder);
        if (finder.found)
            return true;
    }
    return false;
}

struct OcrJob {
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
    std::string languages;
    std::unique_ptr<tesseract::TessBaseAPI> engine; // made for the first page that needs it
    // The one-page PDFs of the layers: their objects are copied into the
    // document when it is written.
    std::vector<std::unique_ptr<QPDF>> layers;
};

// Tesseract writes the page's words, without the image, as a one-page PDF
// as large as the image at its resolution.
bool writeLayer(tesseract::TessBaseAPI& engine, Pix* image, const char* imagePath, const std::string& base)
{
    tesseract::TessPDFRenderer renderer(base.c_str(), engine.GetDatapath(), true);
    return renderer.BeginDocument("") && engine.ProcessPage(image, 0, imagePath, nullptr, 0, &renderer)
        && renderer.EndDocument();
}

// Lays the layer's page, as a form, under the page's own content, fitted to
// the page's media box (the area Ghostscript rendered): each word lies where
// the image shows it.
void lay(OcrJob& job, size_t page, QPDF& layer)
{
    QPDFPageObjectHelper& target = job.pages.at(page);
    QPDFObjectHandle form
        = job.pdf.copyForeignObject(QPDFPageDocumentHelper(layer).getAllPages().at(0).getFormXObjectForPage());
    QPDFObjectHandle resources = target.getObjectHandle().getKey("/Resources");
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        target.getObjectHandle().replaceKey("/Resources", resources);
    }
    if (!resources.getKey("/XObject").isDictionary())
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    int suffix = 0;
    const std::string name = resources.getUniqueResourceName("/R3817Text", suffix);
    resources.getKey("/XObject").replaceKey(name, form);
    const std::string placed
        = target.placeFormXObject(form, name, target.getMediaBox().getArrayAsRectangle(), true, true, true);
    target.addPageContents(QPDFObjectHandle::newStream(&job.pdf, "q\n" + placed + "Q\n"), true);
}

} // namespace

extern "C" void* r3817_ocr_begin(const char* pdf, const char* languages, char* message, int messageSize)
{
    auto job = std::make_unique<OcrJob>();
    try {
        job->pdf.setSuppressWarnings(true);
        job->pdf.processFile(pdf);
        QPDFPageDocumentHelper document(job->pdf);
        // Each page gets resources of its own, which its layer is added to.
        document.pushInheritedAttributesToPage();
        job->pages = document.getAllPages();
    } catch (const std::exception& failure) {
        tell(message, messageSize, failure.what());
        return nullptr;
    }
    job->languages = languages;
    return job.release();
}

extern "C" int r3817_ocr_page_count(void* job)
{
    return int(static_cast<OcrJob*>(job)->pages.size());
}

extern "C" int r3817_ocr_page_has_text(void* job, int page)
{
    try {
        return showsText(static_cast<OcrJob*>(job)->pages.at(size_t(page))) ? 1 : 0;
    } catch (const std::exception&) {
        // A content stream that cannot be read shows nothing to search.
        return 0;
    }
}

extern "C" int r3817_ocr_page(
    void* opened, int page, const char* image, int dpi, const char* workFolder, char* message, int messageSize)
{
    OcrJob& job = *static_cast<OcrJob*>(opened);
    if (!job.engine) {
        auto engine = std::make_unique<tesseract::TessBaseAPI>();
        if (engine->Init(nullptr, job.languages.c_str()) != 0) {
            tell(message, messageSize, "Tesseract cannot load the languages " + job.languages);
            return OcrNoLanguages;
        }
        // A page holds blocks and columns of its own, not one block of text.
        engine->SetPageSegMode(tesseract::PSM_AUTO);
        job.engine = std::move(engine);
    }
    Pix* pix = pixRead(image);
    if (!pix) {
        tell(message, messageSize, std::string("cannot read the page image ") + image);
        return OcrUnreadable;
    }
    pixSetResolution(pix, dpi, dpi);
    const std::string base = std::string(workFolder) + "/layer" + std::to_string(page);
    const bool written = writeLayer(*job.engine, pix, image, base);
    pixDestroy(&pix);
    job.engine->Clear();
    if (!written) {
        tell(message, messageSize, "Tesseract could not write the text of page " + std::to_string(page + 1));
        return OcrUnreadable;
    }
    try {
        auto layer = std::make_unique<QPDF>();
        layer->setSuppressWarnings(true);
        layer->processFile((base + ".pdf").c_str());
        lay(job, size_t(page), *layer);
        job.layers.push_back(std::move(layer));
    } catch (const std::exception& failure) {
        tell(message, messageSize, failure.what());
        return OcrUnreadable;
    }
    return OcrDone;
}

extern "C" int r3817_ocr_write(void* job, const char* output, char* message, int messageSize)
{
    try {
        QPDFWriter writer(static_cast<OcrJob*>(job)->pdf, output);
        writer.write();
    } catch (const std::exception& failure) {
        tell(message, messageSize, failure.what());
        return 1;
    }
    return 0;
}

extern "C" void r3817_ocr_end(void* job)
{
    delete static_cast<OcrJob*>(job);
}
