/*
 * Exercises the identity window pop_uid through its own buttons and keys. The fixture puts
 * KRV_ROOT and the user folder inside the test directory. run shows the window with the message
 * "aaa", plays the user on a zero-delay timer, and finally clicks "Command2" ("閉"), which is the
 * only way out. savedLines reads the identity file back line by line, and identityLoad shows what
 * the file decodes to.
 */
#include "settings/ui/pop_uid.h"

#include "common/WholeFile.h"
#include "settings/Identity.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class PopUidTest : public TestServices {
protected:
    PopUidTest()
        : userFolder(path(QStringLiteral("USERS/taro/")))
    {
        // KRV_ROOT is moved into the test directory so that nothing outside it is read.
        env.set("KRV_ROOT", QFile::encodeName(path(QStringLiteral("KRV"))));
    }

    // Shows the window; `act` plays the user, then "閉" is pressed.
    void run(const std::function<void()>& act)
    {
        QTimer::singleShot(0, &window, [&] {
            act();
            click("Command2");
        });
        // The message is kept in window.Msg while the window is shown and is empty again once it
        // closes.
        window.Main(QStringLiteral("aaa"));
    }

    QLineEdit* box(int index) const { return window.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(index)); }
    void click(const char* name) const { window.findChild<QPushButton*>(QLatin1String(name))->click(); }

    QStringList savedLines() const
    {
        QStringList lines;
        int count = 0;
        // Reads the identity file at Identity_Path; the count it reports is not used.
        FileLoad_Line(services, Identity_Path(userFolder), lines, count);
        return lines;
    }

    ScopedEnv env;
    const QString userFolder;
    UserIdentity identity;
    // Declared after identity and userFolder because it is built from both, and members are
    // initialised in declaration order.
    pop_uid window { services, identity, userFolder };
};

TEST_F(PopUidTest, ShowsTheIdentityAndEndsWithClose)
{
    UserIdentity saved;
    saved.Kanji_Name = QStringLiteral("山田太郎");
    saved.User_Id = QStringLiteral("007");
    saved.Krv_Root = QStringLiteral("/srv/krv/");
    // identitySave reports success with 0.
    ASSERT_EQ(identitySave(services, saved, userFolder), 0);

    run([&] {
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("個人ＩＤ登録"));
        EXPECT_EQ(window.Msg, QStringLiteral("aaa"));
        EXPECT_EQ(box(0)->text(), QStringLiteral("山田太郎"));
        EXPECT_EQ(box(2)->text(), QStringLiteral("007"));
        EXPECT_EQ(box(10)->text(), QStringLiteral("/srv/krv/"));
        EXPECT_EQ(box(9)->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(box(3)->isVisible());
    });
    EXPECT_EQ(window.Msg, QString());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PopUidTest, AnEmptyIdIsRefused)
{
    run([&] {
        // With no identity file, Text1_7 starts with identityDefaultBqUrl.
        EXPECT_EQ(box(7)->text(), identityDefaultBqUrl());
        click("Command1");
    });
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("ＩＤを入れてください"));
    EXPECT_EQ(ui.shown.at(0).title, QStringLiteral("確認"));
    EXPECT_EQ(ui.shown.at(0).buttons, 4);
    // The refused save leaves no identity file behind.
    EXPECT_FALSE(QFile::exists(Identity_Path(userFolder)));
}

TEST_F(PopUidTest, SaveWritesTheFileAndTheWindowStays)
{
    run([&] {
        box(0)->setText(QString(25, u'漢'));
        box(2)->setText(QStringLiteral("042"));
        box(9)->setText(QStringLiteral("pw"));
        click("Command1");
        EXPECT_TRUE(window.isVisible());
    });
    const QStringList lines = savedLines();
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.at(0), QString(20, u'漢'));
    EXPECT_EQ(lines.at(2), QStringLiteral("042"));
    EXPECT_NE(lines.at(10), QStringLiteral("pw")); // scrambled
    UserIdentity read;
    identityLoad(services, read, userFolder);
    EXPECT_EQ(read.bq_Pwd, QStringLiteral("pw"));
}

TEST_F(PopUidTest, NeitherTheCloseButtonNorEscapeLeaves)
{
    run([&] {
        // close() returning false means the close is refused. Esc is ignored too, and Msg keeps
        // "aaa".
        EXPECT_FALSE(window.close());
        QTest::keyClick(box(0), Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.Msg, QStringLiteral("aaa"));
    });
}

TEST_F(PopUidTest, BrowseButtonsFillTheirBoxes)
{
    // Only one path is queued, so "Command3" gets it and "Command9" gets nothing, as if cancelled,
    // leaving Text1_10 unchanged.
    ui.pickedPaths << QStringLiteral("/srv/share");
    run([&] {
        const QString krvRoot = box(10)->text();
        click("Command3");
        click("Command9"); // cancelled
        EXPECT_EQ(box(6)->text(), QStringLiteral("/srv/share"));
        EXPECT_EQ(box(10)->text(), krvRoot);
    });
}

TEST_F(PopUidTest, TabWalksTheBoxesAndButtonsInTheOrderTheyAreSeen)
{
    QStringList walked;
    const QWidget* first = box(0);
    const QWidget* at = first;
    do {
        // Only visible widgets of this window that take Tab focus count; the walk stops when
        // nextInFocusChain comes back to Text1_0.
        if (!at->isHidden() && (at->focusPolicy() & Qt::TabFocus) && at->window() == &window)
            walked << at->objectName();
        at = at->nextInFocusChain();
    } while (at != first);
    // Top to bottom; the "参照" buttons right of their boxes; 保存 before 閉.
    EXPECT_EQ(walked,
        (QStringList { "Text1_0", "Text1_1", "Text1_2", "Text1_6", "Command3", "Text1_10", "Command9", "Text1_7",
            "Text1_8", "Text1_9", "Command1", "Command2" }));
}

} // namespace
