/*
 * Tests VerCommands. It is built with a launch (program path plus arguments) and a callback that
 * collects every EditorRequest instead of opening an editor. HOME and the XDG configuration and
 * data folders point into the test's own folder, and user-dirs.dirs places the desktop at
 * home/Desktop, so startup, desktop and removeApplication write only there. KRV_GS_SERVERS is
 * unset unless a test sets it. infoText and readmePath are tested beside the commands.
 */
#include "info/VerCommands.h"

#include "common/DesktopEntry.h"
#include "common/Versions.h"
#include "info/InfoText.h"
#include "info/StartupFiles.h"
#include "support/LoopbackHttp.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

class VerCommandsTest : public TestServices {
protected:
    // commands is built before the constructor body sets the environment, so these tests depend on
    // VerCommands resolving its folders each time a command runs.
    VerCommandsTest()
        : commands(services,
            { QStringLiteral("/opt/r3817/R3817"), { QStringLiteral("見積 書.pdf"), QStringLiteral("/PDF") } },
            [this](const EditorRequest& request) { editorRequests << request; })
    {
        env.set("HOME", QFile::encodeName(path(QStringLiteral("home"))));
        env.set("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        env.set("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        env.unset("KRV_GS_SERVERS");
        writeFile(QStringLiteral("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    }

    QString script() const { return path(QStringLiteral("config/autostart/R3817_Start.sh")); }
    QString entry() const { return path(QStringLiteral("config/autostart/R3817_Start.desktop")); }
    // The icon file name contains a space after "R3817_".
    QString icon() const { return path(QStringLiteral("home/Desktop/R3817_ TIF PDF Tavrin.desktop")); }

    ScopedEnv env;
    QList<EditorRequest> editorRequests;
    VerCommands commands;
};

TEST_F(VerCommandsTest, TheInformationTextNamesTheProgramItsDateAndSize)
{
    const QString program = writeFile(QStringLiteral("bin/R3817"), QByteArray(1234567, 'x'));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), QFileDevice::FileModificationTime);
    file.close();
    const QString subject = QStringLiteral("R3817 TIF PDF Tavrin Ver1.0.0");

    // The size uses thousands separators. The text ends with a newline, so the split gives a final
    // empty string.
    EXPECT_EQ(infoText(subject, program).split(u'\n'),
        QStringList({ subject, QStringLiteral(" [OSvr] ") + Os_Version(), QStringLiteral(" [EXE ] ") + program,
            QStringLiteral(" [DATE] 2026/03/04 05:06:07"), QStringLiteral(" [SIZE] 1,234,567 BYTE"), QString() }));
    // For a missing file, the date and size fields (the fourth and fifth lines) are left empty.
    EXPECT_EQ(infoText(subject, path(QStringLiteral("missing"))).split(u'\n').mid(3, 2),
        QStringList({ QStringLiteral(" [DATE] "), QStringLiteral(" [SIZE]  BYTE") }));
}

TEST_F(VerCommandsTest, StartupWithoutAScriptWritesItAndItsAutostartEntryAfterYes)
{
    ui.answers = { Ui::Yes };
    commands.startup();

    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("ファイルを新規に作成します"));
    // A shell script, so UTF-8 like the names it holds.
    const QByteArray expected = "#!/bin/sh\n'/opt/r3817/R3817' '見積 書.pdf' '/PDF' &\n";
    EXPECT_EQ(readFile(script()), expected);
    // The autostart entry runs the script through /bin/sh rather than running the program
    // directly.
    EXPECT_EQ(desktopExecWords(desktopEntryValue(entry(), QStringLiteral("Exec"))),
        QStringList({ QStringLiteral("/bin/sh"), script() }));
    ASSERT_EQ(editorRequests.size(), 1);
    EXPECT_EQ(editorRequests.at(0).text, QString::fromUtf8(expected));
    EXPECT_EQ(editorRequests.at(0).file, script());
    EXPECT_EQ(editorRequests.at(0).caption, script());
    EXPECT_FALSE(editorRequests.at(0).locked);

    // A second time the script is there: the start line is added for the editor only.
    commands.startup();
    EXPECT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(editorRequests.at(1).text,
        QString::fromUtf8(expected) + QStringLiteral("\n'/opt/r3817/R3817' '見積 書.pdf' '/PDF' &"));
    EXPECT_EQ(readFile(script()), expected);
}

TEST_F(VerCommandsTest, StartupAnsweredNoWritesNothing)
{
    ui.answers = { Ui::No };
    commands.startup();
    EXPECT_FALSE(QFile::exists(script()));
    EXPECT_FALSE(QFile::exists(entry()));
    ASSERT_EQ(editorRequests.size(), 1);
    // Even after No the editor is opened, with an empty text.
    EXPECT_EQ(editorRequests.at(0).text, QString());
}

TEST_F(VerCommandsTest, TheDesktopIconTakesTheArgumentsOnYesNoneOnNoAndCancelMakesNothing)
{
    struct Case {
        int answer;
        bool made;
        QStringList arguments;
    };
    // Cancel makes no icon. No makes an icon without the arguments, and Yes makes one with them.
    const Case cases[] = {
        { Ui::Cancel, false, {} },
        { Ui::No, true, {} },
        { Ui::Yes, true, { QStringLiteral("見積 書.pdf"), QStringLiteral("/PDF") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QFile::remove(icon());
        ui.answers = { c.answer };
        commands.desktop();
        EXPECT_EQ(
            ui.shown.last().text, QStringLiteral("デスクトップにアイコンを作成します。ドキュメント付き/NO/キャンセル"));
        EXPECT_EQ(ui.shown.last().buttons, Ui::YesNoCancel);
        ASSERT_EQ(QFile::exists(icon()), c.made);
        if (c.made) {
            // The icon starts the running application's own path, not the /opt path of the launch.
            EXPECT_EQ(desktopExecWords(desktopEntryValue(icon(), QStringLiteral("Exec"))),
                QStringList { QCoreApplication::applicationFilePath() } + c.arguments);
        }
    }
}

TEST_F(VerCommandsTest, RemovalFindsTheFilesTheOtherCommandsWrite)
{
    ui.answers = { Ui::Yes, Ui::Yes };
    commands.startup();
    commands.desktop();
    ASSERT_TRUE(QFile::exists(script()) && QFile::exists(entry()) && QFile::exists(icon()));
    ui.shown.clear();

    // Yes removes the startup script together with its autostart entry. The second Yes removes the
    // icon. No declines the last question, which makes removeApplication return false even though
    // the files are already gone.
    ui.answers = { Ui::Yes, Ui::Yes, Ui::No };
    EXPECT_FALSE(commands.removeApplication());

    ASSERT_EQ(ui.shown.size(), 3);
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("R3817_Start.shスタートアップファイルを削除します。"));
    EXPECT_EQ(ui.shown.at(1).text, QStringLiteral("R3817_ TIF PDF Tavrin.desktopデスクトップファイルを削除します。"));
    EXPECT_EQ(ui.shown.at(2).text, QStringLiteral("「プログラムの変更と削除」を開きます"));
    EXPECT_FALSE(QFile::exists(script()));
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_FALSE(QFile::exists(icon()));
}

TEST_F(VerCommandsTest, TheErrorLogAndTheLicenceOpenInTheEditor)
{
    folders.output = path(QStringLiteral("out/"));
    // With no ERR file in the output folder, errorLog opens nothing.
    commands.errorLog();
    EXPECT_TRUE(editorRequests.isEmpty()) << "no log, no editor";

    const QString log = writeFile(QStringLiteral("out/R3817.ERR"), "2026/01/01-00:00:00 - failed\r\n");
    commands.errorLog();
    commands.licence();

    ASSERT_EQ(editorRequests.size(), 2);
    EXPECT_EQ(editorRequests.at(0).file, log);
    EXPECT_EQ(editorRequests.at(0).text, QString()) << "the editor loads the file itself";
    EXPECT_EQ(editorRequests.at(0).caption, QStringLiteral("ERR LOG"));
    EXPECT_FALSE(editorRequests.at(0).locked);
    EXPECT_TRUE(editorRequests.at(1).locked);
    EXPECT_EQ(editorRequests.at(1).file, QString());
    // The licence text is empty exactly when the system has no licence file.
    EXPECT_EQ(editorRequests.at(1).text.isEmpty(), osLicencePath().isEmpty());
}

// Readme shows the readme kept beside the program, else the program's own
// README: for a program of the build tree the one of its sources.
TEST_F(VerCommandsTest, ReadmeShowsTheReadmeBesideTheProgramElseTheProgramsReadme)
{
    commands.readme();
    ASSERT_EQ(editorRequests.size(), 1);
    // With no ReadMe beside the program, the README.md of the source tree is used. No dialog is
    // shown.
    EXPECT_EQ(readmePath(services), QFileInfo(QStringLiteral(R3817_SAMPLES "/../README.md")).absoluteFilePath());
    EXPECT_TRUE(editorRequests.at(0).text.startsWith(QStringLiteral("# R3817")))
        << editorRequests.at(0).text.left(80).toStdString();
    EXPECT_EQ(editorRequests.at(0).caption, QStringLiteral("プログラム-メモ"));
    EXPECT_TRUE(ui.shown.isEmpty());

    // Once R3817_ReadMe.txt exists in the test folder it is preferred, and its CR LF is passed
    // through unchanged.
    writeFile(QStringLiteral("R3817_ReadMe.txt"), "memo\r\n");
    commands.readme();
    ASSERT_EQ(editorRequests.size(), 2);
    EXPECT_EQ(editorRequests.at(1).text, QStringLiteral("memo\r\n"));
}

TEST_F(VerCommandsTest, SupportPagesComeFromServerZeroAndWithoutOneTheCommandSaysSo)
{
    // Without a server the command only says so and opens nothing.
    commands.supportPage(SupportPage::Home);
    EXPECT_EQ(ui.shown.last().text, QStringLiteral("ダウンロードサーバーが設定されていません (KRV_GS_SERVERS)"));
    EXPECT_TRUE(desktop.opened.isEmpty());

    // Only the first of the two servers is used. Each address gets https in front, and Home ends
    // with a slash.
    env.set("KRV_GS_SERVERS", "krv.example/r3817 mirror.example");
    const std::pair<SupportPage, QString> pages[] = {
        { SupportPage::Home, QStringLiteral("https://krv.example/r3817/") },
        { SupportPage::Manual, QStringLiteral("https://krv.example/r3817/exe/R3817.HTM") },
        { SupportPage::Help, QStringLiteral("https://krv.example/r3817/cgi-bin/w6631.cgi/menu") },
    };
    for (const auto& [page, address] : pages) {
        ui.answers = { Ui::Yes };
        commands.supportPage(page);
        EXPECT_EQ(ui.shown.last().text, address);
        EXPECT_EQ(ui.shown.last().title, QStringLiteral("次のURLを開きます"));
        EXPECT_EQ(desktop.opened.last(), address);
    }
    ui.answers = { Ui::No };
    // No opens nothing, so the count stays at the three pages opened above.
    commands.supportPage(SupportPage::Home);
    EXPECT_EQ(desktop.opened.size(), 3);
}

} // namespace
