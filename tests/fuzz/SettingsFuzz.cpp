// The user's settings file, as any bytes: read, written back and read again.

#include "common/Services.h"
#include "fuzz/FuzzServices.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Services& services = FuzzServices::services();
    const QString path = FuzzServices::write(QStringLiteral("R3817.ini"), data, size);
    ConversionSettings settings;
    Load_Settings(services, settings, path);
    if (Save_Settings(services, settings, path) == 0) {
        ConversionSettings again;
        Load_Settings(services, again, path);
    }
    FuzzServices::reset();
    return 0;
}
