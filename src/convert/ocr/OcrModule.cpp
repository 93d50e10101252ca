#include "convert/ocr/OcrWork.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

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
void lay(QPDF& pdf, QPDFPageObjectHelper& target, QPDF& layer)
{
    QPDFObjectHandle form
        = pdf.copyForeignObject(QPDFPageDocumentHelper(layer).getAllPages().at(0).getFormXObjectForPage());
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
    target.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n" + placed + "Q\n"), true);
}

class TextLayerJob : public OcrJob {
public:
    TextLayerJob(const std::string& pdf, std::string languages)
        : languages_(std::move(languages))
    {
        pdf_.setSuppressWarnings(true);
        pdf_.processFile(pdf.c_str());
        QPDFPageDocumentHelper document(pdf_);
        // Each page gets resources of its own, which its layer is added to.
        document.pushInheritedAttributesToPage();
        pages_ = document.getAllPages();
    }

    int pageCount() const override { return int(pages_.size()); }

    bool pageHasText(int page) override
    {
        try {
            return showsText(pages_.at(size_t(page)));
        } catch (const std::exception&) {
            // A content stream that cannot be read shows nothing to search.
            return false;
        }
    }

    OcrPageAnswer page(
        int page, const std::string& image, int dpi, const std::string& workFolder, std::string& failure) override
    {
        if (!engine_) {
            auto engine = std::make_unique<tesseract::TessBaseAPI>();
            if (engine->Init(nullptr, languages_.c_str()) != 0) {
                failure = "Tesseract cannot load the languages " + languages_;
                return OcrPageAnswer::NoLanguages;
            }
            // A page holds blocks and columns of its own, not one block of text.
            engine->SetPageSegMode(tesseract::PSM_AUTO);
            engine_ = std::move(engine);
        }
        Pix* pix = pixRead(image.c_str());
        if (!pix) {
            failure = "cannot read the page image " + image;
            return OcrPageAnswer::Unreadable;
        }
        pixSetResolution(pix, dpi, dpi);
        const std::string base = workFolder + "/layer" + std::to_string(page);
        const bool written = writeLayer(*engine_, pix, image.c_str(), base);
        pixDestroy(&pix);
        engine_->Clear();
        if (!written) {
            failure = "Tesseract could not write the text of page " + std::to_string(page + 1);
            return OcrPageAnswer::Unreadable;
        }
        try {
            auto layer = std::make_unique<QPDF>();
            layer->setSuppressWarnings(true);
            layer->processFile((base + ".pdf").c_str());
            lay(pdf_, pages_.at(size_t(page)), *layer);
            layers_.push_back(std::move(layer));
        } catch (const std::exception& error) {
            failure = error.what();
            return OcrPageAnswer::Unreadable;
        }
        return OcrPageAnswer::Done;
    }

    std::string write(const std::string& output) override
    {
        try {
            QPDFWriter writer(pdf_, output.c_str());
            writer.write();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return {};
    }

private:
    QPDF pdf_;
    std::vector<QPDFPageObjectHelper> pages_;
    std::string languages_;
    std::unique_ptr<tesseract::TessBaseAPI> engine_; // made for the first page that needs it
    // The one-page PDFs of the layers: their objects are copied into the
    // document when it is written.
    std::vector<std::unique_ptr<QPDF>> layers_;
};

class TextLayerWork : public OcrWork {
public:
    std::unique_ptr<OcrJob> begin(const std::string& pdf, const std::string& languages, std::string& failure) override
    {
        try {
            return std::make_unique<TextLayerJob>(pdf, languages);
        } catch (const std::exception& error) {
            failure = error.what();
            return nullptr;
        }
    }
};

} // namespace

extern "C" OcrWork* r3817_ocr_work()
{
    static TextLayerWork work;
    return &work;
}
