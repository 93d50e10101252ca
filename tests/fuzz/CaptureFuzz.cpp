// The print-capture file PRINT.WTR, as any bytes.

#include "common/Services.h"
#include "convert/CaptureFile.h"
#include "fuzz/FuzzServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Services& services = FuzzServices::services();
    // Each input is written as PRINT.WTR in the shared folder, and then the capture reader reads
    // it; reset drops what it showed and logged.
    captureFileRead(services, FuzzServices::write(QStringLiteral("PRINT.WTR"), data, size));
    FuzzServices::reset();
    return 0;
}
