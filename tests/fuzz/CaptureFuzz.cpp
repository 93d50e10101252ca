// The print-capture file PRINT.WTR, as any bytes.

#include "convert/CaptureFile.h"
#include "fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Capture_File_Read(FuzzRuntime::write(QStringLiteral("PRINT.WTR"), data, size));
    FuzzRuntime::reset();
    return 0;
}
