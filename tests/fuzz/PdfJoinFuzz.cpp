// ConcatPDF's join on a mutated PDF: the input's pages, then its own pages again.

#include "fuzz/FuzzServices.h"
#include "pdf/PdfFileWork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = FuzzServices::write(QStringLiteral("in.pdf"), data, size);
    joinPdfs({ FuzzServices::folder() + QStringLiteral("out.pdf"), input, input });
    FuzzServices::reset();
    return 0;
}
