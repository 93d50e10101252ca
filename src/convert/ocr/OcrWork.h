#pragma once

#include <memory>
#include <string>

// The text recognition's module: Tesseract reads page images, and qpdf lays
// the words it found, as invisible text, under the pages of a PDF. Loaded
// only when text recognition is asked for, so that no other job loads
// Tesseract. Standard types only, so that the module needs nothing of the
// program. Failures are the libraries' own words, in UTF-8.

enum class OcrPageAnswer { Done, NoLanguages, Unreadable };

// One PDF being given its text layers.
class OcrJob {
public:
    virtual ~OcrJob() = default;

    virtual int pageCount() const = 0;
    // Whether the page (from 0) shows text of its own.
    virtual bool pageHasText(int page) = 0;
    // Recognises the image of the page (from 0), rendered at `dpi`, and lays
    // the words found under the page; `workFolder` takes the module's own
    // files. NoLanguages: the languages cannot be loaded; Unreadable: the
    // image cannot be read or recognised.
    virtual OcrPageAnswer page(
        int page, const std::string& image, int dpi, const std::string& workFolder, std::string& failure)
        = 0;
    // Writes the PDF with its text layers to `output`; "" or why not.
    virtual std::string write(const std::string& output) = 0;
};

class OcrWork {
public:
    virtual ~OcrWork() = default;

    // Opens the PDF at `pdf` for a text layer in `languages` ("jpn+eng");
    // null, `failure` told, when the PDF cannot be read.
    virtual std::unique_ptr<OcrJob> begin(const std::string& pdf, const std::string& languages, std::string& failure)
        = 0;
};

inline constexpr char kOcrModule[] = "r3817-ocr.so";
inline constexpr char kOcrEntry[] = "r3817_ocr_work";
// The module's entry: its OcrWork, which lives as long as the program.
using OcrWorkFunction = OcrWork* (*)();
