#pragma once

#include <QString>

// "major.minor.revision" of this build.
QString App_Version();
// The platform number, ".", and the kernel's major.minor.patch: "2.6.1.0".
QString Os_Version();
// The platform number alone: always 2, the family whose version form the
// callers read.
int Os_Platform();
