#pragma once

#include <QString>

// The root of the shared folder tree: $KRV_ROOT, or $HOME/KRV/ when it is
// not set. Always ends with "/".
QString Krv_Root();
