// The user's identity file, as any bytes: read as start-up and as the
// registration window read it.

#include "fuzz/FuzzRuntime.h"
#include "settings/Identity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = FuzzRuntime::folder();
    FuzzRuntime::write(QStringLiteral("krv_uid.dat"), data, size);
    UserIdentity started;
    Krv_uid_get(started, folder);
    UserIdentity registering;
    Identity_Load(registering, folder);
    FuzzRuntime::reset();
    return 0;
}
