// ConcatPDF's page range on a mutated PDF: pages 1 to 1, 2 or 3, by the
// input's size, so that a mutation tries each.

#include "fuzz/FuzzServices.h"
#include "pdf/PdfFileWork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = FuzzServices::write(QStringLiteral("in.pdf"), data, size);
    Extract_Pages(
        { FuzzServices::folder() + QStringLiteral("out.pdf"), input, 1, 1 + static_cast<int>(size % 3), std::nullopt });
    FuzzServices::reset();
    return 0;
}
