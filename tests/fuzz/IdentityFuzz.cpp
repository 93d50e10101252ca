// The user's identity file, as any bytes: read as start-up and as the
// registration window read it.

#include "common/Services.h"
#include "fuzz/FuzzServices.h"
#include "settings/Identity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Services& services = FuzzServices::services();
    const QString folder = FuzzServices::folder();
    FuzzServices::write(QStringLiteral("krv_uid.dat"), data, size);
    UserIdentity started;
    Krv_uid_get(services, started, folder);
    UserIdentity registering;
    identityLoad(services, registering, folder);
    FuzzServices::reset();
    return 0;
}
