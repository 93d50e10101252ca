/*
 * Checks CreateShortCut, which writes a freedesktop launcher file and returns 0 on success. The
 * launcher is read back through desktopEntryValue and desktopExecWords, so that each argument
 * survives the Exec quoting unchanged.
 */
#include "common/Shortcut.h"

#include "common/DesktopEntry.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using ShortcutTest = TestServices;

} // namespace

TEST_F(ShortcutTest, WritesALauncherThatPassesEachArgumentUnchanged)
{
    // The file name without .desktop becomes the Name value.
    const QString link = path("Desktop/R3817_ TIF PDF Tavrin.desktop");
    const QString program = QStringLiteral("/opt/r 3817/R3817");
    const QStringList arguments
        = { QStringLiteral("icon"), QStringLiteral("a b"), QStringLiteral("50%"), QStringLiteral("q\"x"),
              QStringLiteral("$HOME"), QStringLiteral("back\\slash"), QString(), QStringLiteral("資料.ps") };
    // The arguments hold a blank, a percent sign, a quote, a dollar sign, a backslash, an empty
    // word and non-ASCII text, each of which must come back as given.
    ASSERT_EQ(CreateShortCut(link, program, arguments, 1), 0);

    EXPECT_EQ(desktopEntryValue(link, QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(desktopEntryValue(link, QStringLiteral("Name")), QStringLiteral("R3817_ TIF PDF Tavrin"));
    // Path is the program's own folder.
    EXPECT_EQ(desktopEntryValue(link, QStringLiteral("Path")), QStringLiteral("/opt/r 3817"));
    EXPECT_EQ(desktopExecWords(desktopEntryValue(link, QStringLiteral("Exec"))), QStringList { program } + arguments);
    // The launcher is marked executable by its owner.
    EXPECT_TRUE(QFileInfo(link).permissions().testFlag(QFile::ExeOwner));
}

TEST_F(ShortcutTest, ExecLineFollowsTheDesktopEntryQuoting)
{
    const QString link = path("quoting.desktop");
    ASSERT_EQ(CreateShortCut(link, QStringLiteral("/opt/r 3817/R3817"),
                  { QStringLiteral("icon"), QStringLiteral("50%"), QStringLiteral("a\"b\\c") }, 1),
        0);
    // The percent sign appears doubled as %% in the file, since a single % starts a field code.
    const QString text = QString::fromUtf8(readFile(link));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n"))) << text.toStdString();
    // A literal backslash inside quotes is four backslashes in the file.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/r 3817/R3817\" icon 50%% \"a\\\\\"b\\\\\\\\c\"\n")))
        << text.toStdString();
}

TEST_F(ShortcutTest, ReplacesAnOldShortcut)
{
    const QString link = writeFile(QStringLiteral("R3817.desktop"), "old");
    ASSERT_EQ(CreateShortCut(link, QStringLiteral("/usr/bin/R3817"), {}, 1), 0);
    EXPECT_EQ(desktopEntryValue(link, QStringLiteral("Exec")), QStringLiteral("/usr/bin/R3817"));
    // No backup or temporary file is left beside the replaced launcher.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("R3817.desktop") });
}
