#pragma once

#include "common/SystemConfig.h"

#include <QString>

// The root of the shared folder tree: $KRV_ROOT, else the installation's
// KRV_ROOT, else $HOME/KRV/. Always ends with "/".
QString Krv_Root();
QString Krv_Root(const SystemConfig& config);
// The user's own part of the tree: <root>/USERS/<login>/, "ZZZ" standing for
// an empty login name.
QString krvUserFolder(const QString& login);
