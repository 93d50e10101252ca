/*
 * Checks the shell helpers that open documents, addresses, folders, printer settings and the
 * package tool on a freedesktop system. The fixture points XDG_DATA_HOME and PATH into the test
 * directory and registers a program that records its arguments as the default text/plain
 * application. Assoc_Command and Shell_file can then be seen to pick and start it. The desktop
 * object in services records every path it is asked to open and returns a chosen result. Failures
 * bring up Japanese messages titled 確認, and an open that fails only after the call has returned is
 * still reported once the opener ends.
 */
#include "common/Shell.h"

#include "common/Wait.h"
#include "support/RecordingProgram.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// A private freedesktop setup: the desktop names r3817-viewer, a program
// that records its arguments, as the default application of text/plain.
class ShellTest : public TestServices {
protected:
    ShellTest()
    {
        // Desktop entries are then looked up under data/applications in the test directory.
        env.set("XDG_DATA_HOME", QFile::encodeName(path("data")));
        // The test's bin comes first, so scripts written there are found by bare name, while
        // /usr/bin and /bin still supply system tools.
        env.set("PATH", QFile::encodeName(path("bin")) + ":/usr/bin:/bin");
        env.set("KRV_ROOT", QFile::encodeName(path("root")));

        // The desktop's mime table maps text/plain to this entry's file name, which is how
        // Assoc_Command reaches the viewer.
        desktop.defaultApplications[QStringLiteral("text/plain")] = QStringLiteral("r3817-viewer.desktop");
        // The Exec line carries the %F field code. The extra action group has its own Exec, which
        // must not be taken for the program: the tests expect the viewer's path.
        writeFile(QStringLiteral("data/applications/r3817-viewer.desktop"),
            "[Desktop Entry]\nType=Application\nName=Viewer\nName[ja]=ビューア\nExec="
                + QFile::encodeName(viewer.path()) + " %F\n\n[Desktop Action New]\nExec=/bin/false\n");
    }

    ScopedEnv env;
    const RecordingProgram viewer { path(QStringLiteral("apps/r3817-viewer")) };
};

} // namespace

TEST_F(ShellTest, AssocCommandGivesTheDefaultApplicationsProgram)
{
    // The extension with or without its dot, or a full path with a trailing blank, all resolve to
    // the viewer.
    for (const QString& text : { QStringLiteral("txt"), QStringLiteral(".txt"), QStringLiteral("/tmp/notes.txt ") })
        EXPECT_EQ(Assoc_Command(services, text), viewer.path()) << text.toStdString();
    // An extension with no default application, or an empty text, gives an empty command.
    EXPECT_EQ(Assoc_Command(services, QStringLiteral(".r3817-unknown")), QString());
    EXPECT_EQ(Assoc_Command(services, QString()), QString());
}

TEST_F(ShellTest, AssocCommandFindsTheProgramOfABareExecNameOnThePath)
{
    // The bare name in Exec is found on PATH, and its options and %U are not part of the result.
    const QString onPath = Write_Script(path(QStringLiteral("bin/r3817-bare")));
    writeFile(QStringLiteral("data/applications/r3817-viewer.desktop"),
        "[Desktop Entry]\nType=Application\nExec=r3817-bare --new-window %U\n");
    EXPECT_EQ(Assoc_Command(services, QStringLiteral("txt")), onPath);
}

TEST_F(ShellTest, ShellFileStartsTheRegisteredProgramWithTheDocumentAsOneWord)
{
    // The path holds blanks, yet it must reach the program as a single argument.
    const QString document = writeFile(QStringLiteral("my docs/report 1.txt"), "text");
    Shell_file(services, document, 1);
    EXPECT_EQ(viewer.arguments(), QStringList { document });
    // A registered program is started directly: the desktop is not asked and no message appears.
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(ShellTest, ShellFileTakesTheGivenExtension)
{
    const QString document = writeFile(QStringLiteral("report.r3817-unknown"), "text");
    Shell_file(services, document, 1, QStringLiteral("txt"));
    EXPECT_EQ(viewer.arguments(), QStringList { document });
}

TEST_F(ShellTest, ShellFileWithoutARegisteredProgramAsksTheDesktop)
{
    const QString document = writeFile(QStringLiteral("report.r3817-unknown"), "data");
    struct Case {
        int result;
        QString box;
    };
    // Each desktop failure gives one OK-only message with the document path in front. Shell_file's
    // wording for a missing file carries a code and differs from Open_Url's.
    const Case cases[] = {
        { Desktop::Opened, QString() },
        { Desktop::FileNotFound, document + QStringLiteral(" :  2 App Pg がファイルが見つけられません") },
        { Desktop::PathNotFound, document + QStringLiteral(" :  3 パスが見つかりません") },
        { Desktop::NoAssociation, document + QStringLiteral(" : 関連づけが設定されていません") },
    };
    for (const Case& c : cases) {
        desktop.opened.clear();
        ui.shown.clear();
        desktop.openResult = c.result;
        Shell_file(services, document, 0);
        EXPECT_EQ(desktop.opened, QStringList { document });
        if (c.box.isEmpty()) {
            EXPECT_TRUE(ui.shown.isEmpty()) << c.result;
        } else {
            ASSERT_EQ(ui.shown.size(), 1);
            EXPECT_EQ(ui.shown[0].text, c.box);
            EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
            EXPECT_EQ(ui.shown[0].buttons, Ui::OkOnly);
        }
    }
}

// A missing file or an empty path neither asks the desktop nor starts the viewer.
TEST_F(ShellTest, ShellFileOfAMissingDocumentDoesNothing)
{
    Shell_file(services, path("missing.txt"), 1);
    Shell_file(services, QString(), 1);
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_FALSE(viewer.ran());
}

TEST_F(ShellTest, OpenUrlSendsAddressesToTheBrowserAndDocumentsToTheDesktop)
{
    EXPECT_EQ(Open_Url(services, QStringLiteral("https://example.com/board?a=1")), 0);
    EXPECT_EQ(Open_Url(services, QStringLiteral("HTTPS://example.com/")), 0); // only the exact case is an address
    // The uppercase address adds nothing to the opened list, though both calls returned 0.
    EXPECT_EQ(desktop.opened, QStringList { QStringLiteral("https://example.com/board?a=1") });

    const QString document = writeFile(QStringLiteral("a.pdf"), "%PDF");
    struct Case {
        int result;
        int answer;
        QString box;
    };
    // The return values 0, 2, 3 and 31 follow the desktop result, and each failure message is the
    // document path followed by the text.
    const Case cases[] = {
        { Desktop::Opened, 0, QString() },
        { Desktop::FileNotFound, 2, QStringLiteral(" : ファイルが見つかりません") },
        { Desktop::PathNotFound, 3, QStringLiteral(" : パスが見つかりません") },
        { Desktop::NoAssociation, 31, QStringLiteral(" : 関連づけが設定されていません") },
    };
    for (const Case& c : cases) {
        ui.shown.clear();
        desktop.openResult = c.result;
        EXPECT_EQ(Open_Url(services, document), c.answer);
        EXPECT_EQ(desktop.opened.last(), document);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(ui.shown.isEmpty());
        } else {
            ASSERT_EQ(ui.shown.size(), 1);
            EXPECT_EQ(ui.shown[0].text, document + c.box);
            EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
        }
    }
}

TEST_F(ShellTest, FoldersAndPrintersOpenThroughTheDesktop)
{
    // With only the test's bin on PATH, the printers folder falls back to the print server's web
    // page on localhost port 631.
    env.set("PATH", QFile::encodeName(path("bin"))); // no printer settings program
    Explorer_Open(services, dir.path());
    Printers_Folder_Open(services);
    // An address with a blank is handed to the desktop unchanged.
    Open_Browser(services, QStringLiteral("http://example.com/a b"));
    EXPECT_EQ(desktop.opened,
        (QStringList {
            dir.path(), QStringLiteral("http://localhost:631/printers/"), QStringLiteral("http://example.com/a b") }));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// xdg-open without a desktop environment of its own gives up only after
// the answer was due: the user is still told, once it has.
TEST_F(ShellTest, AnOpenThatFailsLateIsStillTold)
{
    const QString document = writeFile(QStringLiteral("a.pdf"), "%PDF");
    // The opener first reports success and gives its failure only when endOpener is called.
    desktop.lateResult = Desktop::NoAssociation;
    // The immediate result was a success, so the call returns 0 and shows nothing yet.
    EXPECT_EQ(Open_Url(services, document), 0);
    EXPECT_TRUE(ui.shown.isEmpty());
    // Ending the opener delivers the late failure, and only now is the message shown.
    desktop.endOpener();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, document + QStringLiteral(" : 関連づけが設定されていません"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
}

// An address no browser opens, now or once the opener has given up, is told
// in Japanese, the address behind the details.
TEST_F(ShellTest, AnAddressNoBrowserOpensIsTold)
{
    env.set("PATH", QFile::encodeName(path("bin"))); // no printer settings program
    const struct {
        const char* name;
        std::function<void()> open;
        QString address;
        QString sentence;
    } cases[] = {
        { "browser", [this] { Open_Browser(services, QStringLiteral("http://example.com/")); },
            QStringLiteral("http://example.com/"),
            QStringLiteral("ブラウザを開けません。ブラウザをインストールし、既定のブラウザに設定してください。") },
        { "printers page", [this] { Printers_Folder_Open(services); }, QStringLiteral("http://localhost:631/printers/"),
            QStringLiteral("プリンタの設定を開けません。プリンタの設定ツール (system-config-printer) "
                           "かブラウザをインストールしてください。") },
    };
    for (const auto& c : cases) {
        for (const bool late : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (late ? " late" : ""));
            ui.shown.clear();
            // In the late run the immediate result is a success and the failure arrives at
            // endOpener; in the other run it is the reverse.
            desktop.openResult = late ? Desktop::Opened : Desktop::NoAssociation;
            desktop.lateResult = late ? Desktop::NoAssociation : Desktop::Opened;
            c.open();
            // endOpener runs in both passes, so an immediate failure must not also be told a
            // second time: exactly one message is expected.
            desktop.endOpener();
            ASSERT_EQ(ui.shown.size(), 1);
            EXPECT_EQ(ui.shown[0].kind, QStringLiteral("failure"));
            EXPECT_EQ(ui.shown[0].text, c.sentence);
            EXPECT_EQ(ui.shown[0].details, c.address + QStringLiteral(" : 関連づけが設定されていません"));
        }
    }
}

TEST_F(ShellTest, ThePrinterSettingsProgramTakesThePlaceOfThePrintersPage)
{
    const QString tool
        = Write_Script(path(QStringLiteral("bin/system-config-printer")), "echo started >> \"$0.ran\"\n");
    Printers_Folder_Open(services);
    // The tool runs on its own, so its marker file is polled in slices for up to 20 seconds.
    for (int slices = waitSecSlices(20); slices > 0 && readFile(tool + ".ran").isEmpty(); --slices)
        waitSlice();
    EXPECT_EQ(readFile(tool + ".ran"), "started\n");
    // When the settings program is found on PATH, the printers page is not opened.
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(ShellTest, AddRemoveProgramsAsksFirst)
{
    // Answering No leaves the tool unstarted and returns false after the one question.
    ui.answers = { Ui::No };
    EXPECT_FALSE(Add_Remove_Programs(services, 1));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("「プログラムの変更と削除」を開きます"));
    EXPECT_EQ(ui.shown[0].buttons, Ui::YesNo);
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
}

TEST_F(ShellTest, AddRemoveProgramsStartsThePackageTool)
{
    const QString tool = Write_Script(path(QStringLiteral("bin/plasma-discover")), "echo started >> \"$0.ran\"\n");
    // The two answers let both calls through. The marker file later shows the tool started twice,
    // although only the call given 1 returns true.
    ui.answers = { Ui::Yes, Ui::Yes };

    EXPECT_FALSE(Add_Remove_Programs(services, 0));
    EXPECT_TRUE(Add_Remove_Programs(services, 1));
    const QByteArray twice = "started\nstarted\n";
    for (int slices = waitSecSlices(20); slices > 0 && readFile(tool + ".ran") != twice; --slices)
        waitSlice();
    EXPECT_EQ(readFile(tool + ".ran"), twice);
    EXPECT_EQ(ui.shown.size(), 2); // the two questions only
}

TEST_F(ShellTest, AddRemoveProgramsWithoutAPackageToolSaysSo)
{
    // With only the test's bin on PATH, no package tool is found, so the question is followed by a
    // notice.
    env.set("PATH", QFile::encodeName(path("bin")));
    ui.answers = { Ui::Yes };
    EXPECT_FALSE(Add_Remove_Programs(services, 0));
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].kind, QStringLiteral("notice"));
    EXPECT_EQ(ui.shown[1].title, QStringLiteral("確認"));
}
