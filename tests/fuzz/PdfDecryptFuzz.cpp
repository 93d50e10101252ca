// DecryptPDF on a mutated PDF, with the master password of the seeds
// ("owner"; their user password is "user").

#include "fuzz/FuzzServices.h"
#include "pdf/PdfFileWork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = FuzzServices::write(QStringLiteral("in.pdf"), data, size);
    Decrypt_Pdf({ "owner", input, FuzzServices::folder() + QStringLiteral("out.pdf") });
    FuzzServices::reset();
    return 0;
}
