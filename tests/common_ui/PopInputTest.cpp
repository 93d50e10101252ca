/*
 * Drives the single-line prompt Pop_Input through its blocking Main, with a zero-delay timer
 * posted beforehand acting as the user once Main's wait is running. The fixture holds the one
 * shared instance, so prompts run in a loop reuse one window. The tests read the returned text,
 * the text handed to Main, RET_MSG and visibility.
 */
#include "common/ui/Pop_Input.h"

#include "common/DateText.h"
#include "common/ui/Ime.h"
#include "common/ui/WindowMetrics.h"
#include "support/TestServices.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Helpers find controls by object name; going by the tests, Command1 accepts, Command2 pastes,
// Command3 clears, Command4 goes back and Command5 copies.
class PopInputTest : public TestServices {
protected:
    // Runs a prompt on `initial`; `act` plays the user once the window is up.
    QString ask(
        const QString& initial, const std::function<void()>& act, int modal = 1, int imeKanji = 0, int password = 0)
    {
        // Main gets this member, and accepting writes the new text back into it, which the tests
        // check beside the return value.
        text = initial;
        // Posted before Main, so it can only run once Main's event loop spins with the window
        // shown.
        QTimer::singleShot(0, &window, act);
        // Blocks until the prompt ends; a cancel returns the initial text instead of what was
        // typed.
        return Pop_Input::Main(
            services, QStringLiteral("名前"), QStringLiteral("名前の変更"), text, imeKanji, password, 0, modal);
    }

    QLineEdit* box() const { return window.findChild<QLineEdit*>(QStringLiteral("Text1")); }
    void click(const char* name) const { window.findChild<QPushButton*>(QLatin1String(name))->click(); }
    void accept() const { click("Command1"); }

    Pop_Input& window = Pop_Input::instance();
    QString text;
};

TEST_F(PopInputTest, AcceptedWithTheButtonOrEnter)
{
    // Both rounds use the same window, so the second round also checks that the first left nothing
    // behind.
    for (const bool byEnter : { false, true }) {
        const QString result = ask(QStringLiteral("元"), [&] {
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(window.windowTitle(), QStringLiteral("名前の変更"));
            EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("名前"));
            box()->setText(QStringLiteral("新しい名前"));
            if (byEnter)
                QTest::keyClick(box(), Qt::Key_Return);
            else
                accept();
        });
        EXPECT_EQ(result, QStringLiteral("新しい名前"));
        EXPECT_EQ(text, QStringLiteral("新しい名前"));
        EXPECT_EQ(window.RET_MSG, QStringLiteral("OK"));
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(PopInputTest, EscapeOrBackGivesTheInitialText)
{
    for (const bool byEscape : { false, true }) {
        const QString result = ask(QStringLiteral("元"), [&] {
            box()->setText(QStringLiteral("書きかけ"));
            if (byEscape)
                QTest::keyClick(box(), Qt::Key_Escape);
            else
                click("Command4");
        });
        EXPECT_EQ(result, QStringLiteral("元"));
        EXPECT_EQ(window.RET_MSG, QStringLiteral("NG"));
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(PopInputTest, TheCloseBoxCancelsLikeBack)
{
    for (const int modal : { 1, 0 }) {
        // A prompt the close box failed to end is accepted after a while, so
        // the failure shows instead of a prompt waiting for ever.
        QTimer stillOpen;
        stillOpen.setSingleShot(true);
        QObject::connect(&stillOpen, &QTimer::timeout, [&] {
            if (window.isVisible())
                accept();
        });
        const QString result = ask(
            QStringLiteral("元"),
            [&] {
                box()->setText(QStringLiteral("書きかけ"));
                // close() returning false shows the close event is refused, yet the prompt still
                // ends cancelled, with the initial text and "NG".
                EXPECT_FALSE(window.close());
                // Started only after the close attempt; if the prompt has already ended, its
                // handler sees a hidden window and does nothing.
                stillOpen.start(2000);
            },
            modal);
        EXPECT_EQ(result, QStringLiteral("元")) << "modal " << modal;
        EXPECT_EQ(window.RET_MSG, QStringLiteral("NG")) << "modal " << modal;
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(PopInputTest, TypingAfterClearOrPasteGoesIntoTheBox)
{
    desktop.clipboard = QStringLiteral("貼った");
    // Each case names the button clicked before typing and the expected result: clearing leaves
    // only the keys, while pasting replaces the initial text and the keys follow the pasted text.
    const struct {
        const char* button;
        QString typed;
    } cases[] = { { "Command3", QStringLiteral("abc") }, { "Command2", QStringLiteral("貼ったabc") } };
    for (const auto& entry : cases) {
        const QString result = ask(QStringLiteral("元"), [&] {
            window.activateWindow();
            // Keys go to the window handle, so they reach the box only if the window is active and
            // the box has focus back after the button click.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(entry.button)), Qt::LeftButton);
            for (const char key : { 'a', 'b', 'c' })
                QTest::keyClick(window.windowHandle(), key);
            accept();
        });
        EXPECT_EQ(result, entry.typed) << entry.button;
    }
}

TEST_F(PopInputTest, DateClearPasteAndClip)
{
    EXPECT_EQ(ask(QStringLiteral("memo"),
                  [&] {
                      // The date command puts Date_Text's date, an underscore, then the old text,
                      // and leaves the cursor at the end.
                      window.findChild<QAction*>(QStringLiteral("m_Date"))->trigger();
                      EXPECT_EQ(box()->cursorPosition(), box()->text().size());
                      accept();
                  }),
        Date_Text(QStringLiteral("YYYY_MMDD")) + QStringLiteral("_memo"));

    EXPECT_EQ(ask(QStringLiteral("memo"),
                  [&] {
                      click("Command3");
                      accept();
                  }),
        QString());

    // Pasting drops the line break: "a\r\nb" arrives as "ab" and replaces "memo".
    desktop.clipboard = QStringLiteral("a\r\nb");
    EXPECT_EQ(ask(QStringLiteral("memo"),
                  [&] {
                      click("Command2");
                      accept();
                  }),
        QStringLiteral("ab"));

    ask(QStringLiteral("コピー"), [&] {
        // Copy puts the box text on the clipboard and shows exactly one notice, "clip " followed
        // by that text.
        click("Command5");
        accept();
    });
    EXPECT_EQ(desktop.clipboard, QStringLiteral("コピー"));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("notice"));
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("clip コピー"));
    EXPECT_EQ(ui.shown.at(0).title, QStringLiteral("確認"));
}

TEST_F(PopInputTest, HeightIsFixedAndTheWidthHasAFloor)
{
    const int designWidth = twipsToPixels(5205);
    ask(QString(), [&] {
        EXPECT_EQ(window.height(), 132);
        window.resize(designWidth - 100, 400);
        EXPECT_EQ(window.height(), 132);
        EXPECT_EQ(window.width(), designWidth);
        window.resize(designWidth + 100, 50);
        EXPECT_EQ(window.height(), 132);
        // The box stays 240 twips narrower than the window: at designWidth + 100 it is designWidth
        // + 100 - twipsToPixels(240) pixels.
        EXPECT_EQ(box()->width(), designWidth + 100 - twipsToPixels(240));
        accept();
    });

    // A long initial text widens the window.
    ask(QString(30, u'字'), [&] {
        // The window kept its earlier width, so passing designWidth + 100 shows the 30-character
        // text widened it further.
        EXPECT_GT(window.width(), designWidth + 100);
        EXPECT_EQ(box()->width(), window.width() - twipsToPixels(240));
        accept();
    });
}

TEST_F(PopInputTest, PasswordAndInputMethod)
{
    ask(
        QStringLiteral("secret"),
        [&] {
            EXPECT_EQ(box()->echoMode(), QLineEdit::Password);
            accept();
        },
        1, 0, 1);

    ask(
        QStringLiteral("名前"),
        [&] {
            EXPECT_EQ(box()->echoMode(), QLineEdit::Normal);
            EXPECT_TRUE(Ime_Label(box()).startsWith(u'漢'));
            auto* label = window.findChild<QLabel*>(QStringLiteral("Label_IME"));
            // Clicking the label switches the input method state; the label then matches Ime_Label
            // for the box.
            QTest::mouseClick(label, Qt::LeftButton);
            EXPECT_FALSE(label->text().startsWith(u'漢')) << label->text().toStdString();
            EXPECT_EQ(Ime_Label(box()), label->text());
            accept();
        },
        1, 1);
}

} // namespace
