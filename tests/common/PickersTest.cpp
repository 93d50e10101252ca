/*
 * Tests the file and folder pickers against the recording UI from TestServices. pickFileFilter
 * expands short filter notations into label|pattern pairs, and pickFileDialogFilters turns those
 * pairs into dialog entries. Pick_File and Browse_Folder return what the UI picked and write the
 * results back through their reference arguments.
 */
#include "common/Pickers.h"

#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QFile>

namespace {

using PickersTest = TestServices;

TEST(PickFileFilter, ShortNotations)
{
    const QString full = QStringLiteral("(*.PDF)|*.PDF|(*.TIF)|*.TIF|すべて(*.*)|*.*");
    struct Case {
        QString filter;
        QString expected;
    };
    // An empty filter becomes *.*|*.*, and each comma-separated pattern becomes its own
    // label|pattern pair. A filter already in the full notation comes back unchanged.
    for (const Case& c : { Case { QString(), QStringLiteral("*.*|*.*") },
             Case { QStringLiteral("*.TXT"), QStringLiteral("*.TXT|*.TXT") },
             Case { QStringLiteral("*.*,*.txt"), QStringLiteral("*.*|*.*|*.txt|*.txt") }, Case { full, full } })
        EXPECT_EQ(pickFileFilter(c.filter), c.expected) << c.filter.toStdString();
}

TEST(PickFileFilter, DialogEntries)
{
    EXPECT_EQ(pickFileDialogFilters(QStringLiteral("*.TXT|*.TXT")), QStringList { QStringLiteral("*.TXT (*.TXT)") });
    // A label that already shows its patterns in parentheses is kept as it is. Otherwise the
    // patterns, split on ";" and joined by blanks, are added in parentheses after the label.
    EXPECT_EQ(pickFileDialogFilters(QStringLiteral("(*.PDF)|*.PDF|すべて(*.*)|*.*|画像|*.jpg;*.png")),
        (QStringList {
            QStringLiteral("(*.PDF)"), QStringLiteral("すべて(*.*)"), QStringLiteral("画像 (*.jpg *.png)") }));
}

TEST_F(PickersTest, PickFileAsksTheUiInTheFullNotation)
{
    // The picked answer is quoted. Pick_File is expected to return it as given, strip the quotes
    // for fileName, and set folder to that file's folder.
    ui.pickedPaths << QStringLiteral("\"/data/a b.txt\"");
    QString filter = QStringLiteral("*.txt");
    QString folder;
    QString fileName = QStringLiteral("/data/old.txt");
    // errorNumber starts nonzero so the test can see a successful pick clear it to 0.
    int errorNumber = 53;

    EXPECT_EQ(Pick_File(services, filter, folder, fileName, errorNumber), QStringLiteral("\"/data/a b.txt\""));
    EXPECT_EQ(errorNumber, 0);
    EXPECT_EQ(fileName, QStringLiteral("/data/a b.txt"));
    EXPECT_EQ(folder, QStringLiteral("/data"));
    EXPECT_EQ(filter, QStringLiteral("*.txt|*.txt"));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("file"));
    // The UI is asked with folder|file as text and the expanded filter as title.
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("/data|/data/old.txt"));
    EXPECT_EQ(ui.shown.at(0).title, QStringLiteral("*.txt|*.txt"));
}

TEST_F(PickersTest, CancelledPickersAnswerNothing)
{
    QString filter;
    QString folder = QStringLiteral("/data");
    QString fileName;
    int errorNumber = 53;
    // No picked path is queued, so the pickers answer nothing, and errorNumber and start keep
    // their values.
    EXPECT_EQ(Pick_File(services, filter, folder, fileName, errorNumber), QString());
    EXPECT_EQ(errorNumber, 53);
    EXPECT_EQ(fileName, QString());

    QString start = QStringLiteral("/data");
    EXPECT_EQ(Browse_Folder(services, start), QString());
    EXPECT_EQ(start, QStringLiteral("/data"));
}

TEST_F(PickersTest, BrowseFolderStartsOnTheDesktopWithoutAStart)
{
    ScopedEnv env;
    // HOME and XDG_CONFIG_HOME point into the test folder, so the desktop is read from the
    // user-dirs.dirs written here, with $HOME expanded.
    env.set("HOME", QFile::encodeName(path(QStringLiteral("home"))));
    env.set("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
    writeFile(QStringLiteral("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    ui.pickedPaths << QStringLiteral("/data/out");

    QString start;
    EXPECT_EQ(Browse_Folder(services, start), QStringLiteral("/data/out"));
    EXPECT_EQ(start, path(QStringLiteral("home/Desktop")));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("folder"));
    EXPECT_EQ(ui.shown.at(0).text, start);
}

} // namespace
