/*
 * Drives the settings window Form2 as a user would, then checks what it shows and what it writes
 * to disk. The fixture points XDG_DATA_HOME and the user folder into the test directory, so the
 * settings file and the per-format viewer files are created there. Each test queues its actions on
 * a zero-delay timer and then calls Main, so the actions run once the window is up. After the
 * actions, "閉" is clicked so that Main returns. Saving through "Command2" writes a CP932 file with
 * CRLF line ends and also updates context.settings.
 */
#include "settings/ui/Form2.h"

#include "platform/CodePage932.h"
#include "settings/SettingsFile.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

class Form2Test : public TestServices {
protected:
    Form2Test()
    {
        // Sets XDG_DATA_HOME through the env member so the window's data location lies inside the
        // test directory rather than the real home.
        env.set("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        context.User_Folder = path(QStringLiteral("USERS/taro/"));
        // Tests read this path back to see what "Command2" saved and check whether the file exists
        // at all.
        context.Settings_Path = context.User_Folder + QStringLiteral("R3817.ini");
    }

    // Opens the window; `act` plays the user, then "閉" is pressed.
    void run(Form2& window, const std::function<void()>& act)
    {
        // A zero-delay single shot runs only after Main has entered its event loop, so `act` sees
        // the window as shown. The later Command3 click is what lets Main return; without it the
        // test would never finish. Capturing by reference holds because run does not return before
        // Main does.
        QTimer::singleShot(0, &window, [&] {
            act();
            window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        });
        window.Main();
    }

    template <typename T> static T* control(const Form2& window, const char* name)
    {
        // EXPECT_NE records a non-fatal failure naming the missing object, and the result is
        // returned unchanged.
        T* found = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    ScopedEnv env;
    Context context { services };
};

TEST_F(Form2Test, OpensWithItsCaptionsAndSavesThroughTheLogic)
{
    // An empty SettingsWindows, so no dialog hooks are given.
    Form2 window(context, {});
    QStringList captions;
    QStringList menus;
    QString passwordEcho;
    run(window, [&] {
        // Captions and menu texts are gathered while the window is open and before "閉" closes it,
        // then checked outside the lambda.
        for (const QPushButton* button : window.findChildren<QPushButton*>())
            captions << button->text();
        for (const QLabel* label : window.findChildren<QLabel*>())
            captions << label->text();
        for (const QCheckBox* check : window.findChildren<QCheckBox*>())
            captions << check->text();
        for (const QAction* action : window.findChildren<QAction*>())
            menus << action->text();
        EXPECT_EQ(control<QLineEdit>(window, "Text1_7")->echoMode(), QLineEdit::Password);

        control<QComboBox>(window, "Combo2")->setCurrentText(QStringLiteral("PNG"));
        control<QLineEdit>(window, "Text2")->setText(QStringLiteral("lp2"));
        control<QLineEdit>(window, "IMG_VIEW_SOFT_")->setText(QStringLiteral("/usr/bin/eog"));
        // "Command2" is "保存"; the file checks below depend on this click.
        control<QPushButton>(window, "Command2")->click();
    });

    // The title is "設定:" followed by the full settings path.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("設定:") + context.Settings_Path);
    for (const char* caption :
        { "保存", "閉", "登録", "設定", "自動変換", "日付付きファイル名", " MSエクスプローラ 「送る」", " 出力ﾌｫﾙﾀﾞ *",
            " 出力ﾌﾟﾘﾝﾀ *", " PDF Security*", " View-II *", " メールTo", "ﾌｫｰﾏｯﾄ", "解像度dpi" })
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    for (const char* menu : { "【GS-Setup】", "【プリンタの設定】", "Adobe", "xChange", "PDFセキュリティ", "DeskTop" })
        EXPECT_TRUE(menus.contains(QString::fromUtf8(menu))) << menu;

    // The file is CP932 text with CRLF line ends, 24 lines in all. Index 2 holds the format and
    // index 6 the output printer, which is why "PNG" and "lp2" are checked there.
    const QStringList lines = Cp932::decode(readFile(context.Settings_Path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines.at(2), QStringLiteral("PNG"));
    EXPECT_EQ(lines.at(6), QStringLiteral("lp2"));
    // The viewer is stored per format in its own file, R3817_PNG.VEW, holding only the path and no
    // line end.
    EXPECT_EQ(readFile(path(QStringLiteral("R3817_PNG.VEW"))), QByteArray("/usr/bin/eog"));
    EXPECT_EQ(context.settings.Format, QStringLiteral("PNG"));
}

// A new user's window proposes the output printer the installation added;
// only "保存" writes it into the settings file.
TEST_F(Form2Test, WithoutAPrinterChosenTheInstalledOutputPrinterIsProposed)
{
    printers.queues = { { QStringLiteral("office"), QStringLiteral("HP LaserJet"), QStringLiteral("ipp://hp/ipp") },
        { QStringLiteral("R3817"), QStringLiteral("R3817"), QStringLiteral("r3817:/usr/bin/R3817") } };
    Form2 window(context, {});
    QString proposed;
    // The first opening only reads Text2 and closes without saving, so the settings file must
    // still be absent.
    run(window, [&] { proposed = control<QLineEdit>(window, "Text2")->text(); });
    EXPECT_EQ(proposed, QStringLiteral("R3817"));
    EXPECT_FALSE(QFile::exists(context.Settings_Path));

    run(window, [&] { control<QPushButton>(window, "Command2")->click(); });
    EXPECT_EQ(
        Cp932::decode(readFile(context.Settings_Path)).split(QStringLiteral("\r\n")).value(6), QStringLiteral("R3817"));
    // ui.shown stays empty, so no message was shown during either opening.
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(Form2Test, ChoosingAFormatShowsItsViewer)
{
    writeFile(QStringLiteral("R3817_JPG.VEW"), "/usr/bin/ristretto");
    Form2 window(context, {});
    QString shown;
    run(window, [&] {
        auto* formats = control<QComboBox>(window, "Combo2");
        formats->setCurrentText(QStringLiteral("JPG"));
        // setCurrentText does not emit activated, which Qt sends only for user choices, so it is
        // emitted here to run the handler that loads R3817_JPG.VEW into the viewer box.
        Q_EMIT formats->activated(formats->currentIndex());
        shown = control<QLineEdit>(window, "IMG_VIEW_SOFT_")->text();
    });
    EXPECT_EQ(shown, QStringLiteral("/usr/bin/ristretto"));
}

// The lists show the values of the file as they are, also those that are
// none of their entries; "保存" untouched writes the file as it was, and the
// next opening shows only the entries it needs.
TEST_F(Form2Test, ValuesOutsideTheListsAreShownAndSavedAsTheyAre)
{
    const QStringList lines = { path(QStringLiteral("out")), QStringLiteral("手動"), QStringLiteral("PCX"),
        QStringLiteral("LZW"), QStringLiteral("150"), QStringLiteral("gray"), QStringLiteral("lp1"),
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("日本語"), QString(), QStringLiteral("0"), QString(),
        QStringLiteral("0"), QString(), QStringLiteral("https://bq.example/cgi-bin/bq_main.cgi"), QString(), QString(),
        QString(), QStringLiteral("01_2026"), QString(), QString(), QStringLiteral("0"), QStringLiteral("AAA") };
    const QByteArray before = Cp932::encode(lines.join(QStringLiteral("\r\n")));
    writeFile(QStringLiteral("USERS/taro/R3817.ini"), before);
    // The file is loaded into context.settings before the window is built, because the window
    // shows these in-memory values.
    Load_Settings(services, context.settings, context.Settings_Path);

    Form2 window(context, {});
    QStringList shown;
    run(window, [&] {
        for (const char* name :
            { "Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6", "Combo_BBS_Type_0", "Combo_BBS_ID_0" })
            shown << control<QComboBox>(window, name)->currentText();
        control<QPushButton>(window, "Command2")->click();
    });
    EXPECT_EQ(shown,
        QStringList({ QStringLiteral("手動"), QStringLiteral("PCX"), QStringLiteral("LZW"), QStringLiteral("150"),
            QStringLiteral("gray"), QStringLiteral("日本語"), QString(), QStringLiteral("01_2026") }));
    // The file must be equal byte for byte, CP932 and CRLF included, to what was written before
    // opening.
    EXPECT_EQ(readFile(context.Settings_Path), before);

    // The second opening reads a three-line file whose format is a list entry. The combo must then
    // hold exactly kFormats, with no leftover entry for "PCX" from the first opening.
    writeFile(QStringLiteral("USERS/taro/R3817.ini"), Cp932::encode(QStringLiteral("/out\r\n自動\r\nTIF")));
    int formats = 0;
    QString format;
    run(window, [&] {
        auto* combo2 = control<QComboBox>(window, "Combo2");
        formats = combo2->count();
        format = combo2->currentText();
    });
    EXPECT_EQ(formats, SettingsForm::kFormats.size());
    EXPECT_EQ(format, QStringLiteral("TIF"));
}

// Dialogs and waits inside an action let events run: what the user typed
// meanwhile into another control stays, and the action's result shows.
TEST_F(Form2Test, EditsMadeWhileAnActionRunsStay)
{
    SettingsWindows windows;
    QLineEdit* mailTo = nullptr;
    // choosePrinter replaces the chooser dialog. While it runs, it types into Text3, as a user
    // might during the dialog, and then answers "lp2". mailTo is assigned before run, so it is set
    // by the time this is called.
    windows.choosePrinter = [&](const QString&) {
        mailTo->setText(QStringLiteral("hanako@example.jp"));
        return QStringLiteral("lp2");
    };
    Form2 window(context, windows);
    mailTo = control<QLineEdit>(window, "Text3");
    QString printer;
    QString mail;
    run(window, [&] {
        // Clicking "Label2_0" calls choosePrinter. The answer must land in Text2 without undoing
        // the edit made to Text3 meanwhile.
        control<QPushButton>(window, "Label2_0")->click();
        printer = control<QLineEdit>(window, "Text2")->text();
        mail = mailTo->text();
    });
    EXPECT_EQ(printer, QStringLiteral("lp2"));
    EXPECT_EQ(mail, QStringLiteral("hanako@example.jp"));
}

} // namespace
