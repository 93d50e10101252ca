// The PDF security file: the first byte chooses whether the rest is the file
// as stored (scrambled) or the text it holds, scrambled here as a save would.
// Read, written back and read again.

#include "common/Scrambler.h"
#include "common/Services.h"
#include "common/WholeFile.h"
#include "fuzz/FuzzServices.h"
#include "pdfsec/PdfSecFile.h"
#include "platform/CodePage932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Services& services = FuzzServices::services();
    if (size == 0)
        return 0;
    const QByteArray rest
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] & 1)
        FileSave_Buf_Ango(services, Cp932::decode(rest), pdfSecPath(services), angoSettingsKey());
    else
        FuzzServices::write(QStringLiteral("R3817_PDF.SEC"), data + 1, size - 1);
    Context context { services };
    Pdf_Security_Read(context);
    if (Pdf_Security_Save(context) == 0) {
        Context again { services };
        Pdf_Security_Read(again);
    }
    FuzzServices::reset();
    return 0;
}
