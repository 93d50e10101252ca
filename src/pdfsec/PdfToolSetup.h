#pragma once

#include "settings/Context.h"

#include <QString>

// What the PDF tool set-up window does. Our ConcatPDF and DecryptPDF come
// with the program, so "設置" finds them; the runtime packages the tool once
// needed are no concern on this platform.
class PdfToolSetup {
public:
    explicit PdfToolSetup(const Context& context);

    // The page about the PDF tool: KRV_CONCATPDF_URL, else the page of the
    // PDF library our tools stand on.
    static QString toolPage();
    // "開く" of "Concat-PDF": asks, then opens the tool's page.
    void openToolPage();
    // "設置": says whether the configured tool is in place.
    void install();

private:
    const Context& context_;
};
