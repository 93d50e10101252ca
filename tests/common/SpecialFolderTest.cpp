/*
 * Checks that Special_Folder_Path maps the desktop, startup and send-to codes onto XDG locations
 * under private HOME, config and data folders.
 */
#include "common/SpecialFolder.h"

#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QFile>

namespace {

using SpecialFolderTest = TestServices;

TEST_F(SpecialFolderTest, XdgFolders)
{
    ScopedEnv env;
    env.set("HOME", QFile::encodeName(path(QStringLiteral("home"))));
    env.set("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
    env.set("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    // The desktop entry in user-dirs.dirs uses $HOME, which must be expanded to the private home.
    writeFile(QStringLiteral("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");

    EXPECT_EQ(Special_Folder_Path(Csidl_Desktop), path(QStringLiteral("home/Schreibtisch")));
    EXPECT_EQ(Special_Folder_Path(Csidl_Startup), path(QStringLiteral("config/autostart")));
    EXPECT_EQ(Special_Folder_Path(Csidl_SendTo), path(QStringLiteral("data/applications")));
    // A code not handled here, 5, gives an empty path.
    EXPECT_EQ(Special_Folder_Path(5), QString());
}

} // namespace
