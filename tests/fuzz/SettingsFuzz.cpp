// The user's settings file, as any bytes: read, written back and read again.

#include "fuzz/FuzzRuntime.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzRuntime::write(QStringLiteral("R3817.ini"), data, size);
    ConversionSettings settings;
    Load_Settings(settings, path);
    if (Save_Settings(settings, path) == 0) {
        ConversionSettings again;
        Load_Settings(again, path);
    }
    FuzzRuntime::reset();
    return 0;
}
