/*
 * Loads each work module on first use. A function-local static keeps that first result, so later
 * calls neither reload nor retry after a failure. Each call copies the stored failure text into
 * the caller's string.
 */
#include "convert/FormatModules.h"

#include "convert/formats/PdfWork.h"
#include "convert/formats/TiffWork.h"
#include "convert/ocr/OcrWork.h"
#include "platform/Modules.h"

namespace {

template <typename Work> struct Loaded {
    Work* work = nullptr;
    QString failure;
};

template <typename Work> Loaded<Work> load(const char* module, const char* entry, const QString& kind)
{
    const ModuleEntry found = moduleEntry(QString::fromLatin1(module), entry);
    if (!found.function)
        return { nullptr, kind + QStringLiteral("を扱うモジュールを読み込めません : ") + found.failure };
    // The entry point is called once, and the pointer it returns is kept as the work object.
    return { reinterpret_cast<Work* (*)()>(found.function)(), {} };
}

} // namespace

PdfWork* pdfWork(QString& failure)
{
    static const Loaded<PdfWork> loaded = load<PdfWork>(kPdfModule, kPdfEntry, QStringLiteral("PDF"));
    failure = loaded.failure;
    return loaded.work;
}

TiffWork* tiffWork(QString& failure)
{
    static const Loaded<TiffWork> loaded = load<TiffWork>(kTiffModule, kTiffEntry, QStringLiteral("TIFF"));
    failure = loaded.failure;
    return loaded.work;
}

OcrWork* ocrWork(QString& failure)
{
    static const Loaded<OcrWork> loaded = load<OcrWork>(kOcrModule, kOcrEntry, QStringLiteral("文字認識"));
    failure = loaded.failure;
    return loaded.work;
}
