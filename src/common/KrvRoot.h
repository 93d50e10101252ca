#pragma once

#include <QString>

// The root of the shared folder tree: $KRV_ROOT, or $HOME/KRV/ when it is
// not set. Always ends with "/".
QString Krv_Root();
// The user's own part of the tree: <root>/USERS/<login>/, "ZZZ" standing for
// an empty login name.
QString Krv_User_Folder(const QString& login);
