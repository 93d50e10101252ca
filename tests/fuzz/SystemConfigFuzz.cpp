// The installation's settings file, as any bytes: every value it gives
// passes its check.

#include "common/SystemConfig.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SystemConfig config
        = systemConfigParse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!config.krvRoot.isEmpty() && !QDir::isAbsolutePath(config.krvRoot))
        std::abort();
    if (config.gsTimeLimit < 0)
        std::abort();
    return 0;
}
