/*
 * Exercises the message window Pop_msg through its static Main on the one shared instance. The
 * tests cover sizing in twips to the message's lines, eliding a long path in its middle, the
 * caption countdown that ends by unloading, and closing by Enter or by a click. The fixture sets
 * the tick and records each caption change. It uses ShowWatcher to act while a waiting Main has
 * not yet returned.
 */
#include "common/ui/Pop_msg.h"

#include "common/ui/WindowMetrics.h"
#include "support/TestServices.h"

#include <QFontMetrics>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Runs an action once, after the watched window has been shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void()> act)
        : act_(std::move(act))
    {
    }

    // On the first Show, posts the action to run after that event is handled and empties act_, so
    // later shows do nothing; it then removes itself. Returning false lets the event go on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && act_) {
            QTimer::singleShot(0, this, std::exchange(act_, nullptr));
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    std::function<void()> act_;
};

class PopMsgTest : public TestServices {
protected:
    PopMsgTest()
    {
        window.setTick(1000);
        connect();
    }

    ~PopMsgTest() override
    {
        // The shared window outlives the fixture, so the recording lambda that holds this must be
        // cut first; closing leaves the next test a hidden window.
        QObject::disconnect(recording);
        window.close();
    }

    void connect()
    {
        recording = QObject::connect(
            &window, &QWidget::windowTitleChanged, [this](const QString& title) { captions << title; });
    }

    // Plays the user once the window shows.
    void whenShown(const std::function<void()>& act)
    {
        // Owned by watchers, so it is freed with the fixture.
        auto* watcher = new ShowWatcher(act);
        window.installEventFilter(watcher);
        watchers.emplace_back(watcher);
    }

    QTextEdit* text() const { return window.findChild<QTextEdit*>(QStringLiteral("Text1")); }

    Pop_msg& window = Pop_msg::instance();
    QStringList captions;
    QMetaObject::Connection recording;
    std::vector<std::unique_ptr<ShowWatcher>> watchers;
};

TEST_F(PopMsgTest, SizesItselfToItsLines)
{
    // A line that fits the offscreen screen (800 pixels wide).
    const QString longest = QString(30, u'長');
    Pop_msg::Main(QStringLiteral("一行目\r\n") + longest + QStringLiteral("\r\n三"), 0, 0, QStringLiteral("確認"));

    // Without a delay a modeless notice returns at once and stays.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("確認"));
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("一行目\n") + longest + QStringLiteral("\n三"));
    EXPECT_EQ(text()->height(), twipsToPixels(750));
    EXPECT_EQ(window.height(), twipsToPixels(1250));
    const int lineTwips = pixelsToTwips(QFontMetrics(window.font()).horizontalAdvance(longest));
    // The width is the longest line's advance in twips plus 1000; the text box then spans the
    // whole window width.
    EXPECT_EQ(window.width(), twipsToPixels(lineTwips + 1000));
    EXPECT_EQ(text()->width(), window.width());
}

TEST_F(PopMsgTest, ShortTextKeepsTheDesignWidth)
{
    Pop_msg::Main(QStringLiteral("済"), 0, 0, QStringLiteral("確認"));
    // A single short line gives no width beyond the design width.
    EXPECT_EQ(window.width(), twipsToPixels(5790));
    EXPECT_EQ(window.height(), twipsToPixels(750));
}

TEST_F(PopMsgTest, ALongPathStaysOnTheScreenWithItsMiddleLeftOut)
{
    const QString path = QStringLiteral("/home/user/KRV/R3817/") + QString(150, u'長') + QStringLiteral("/end.PDF");
    const QString message = QStringLiteral("clip ") + path;
    Pop_msg::Main(message + QStringLiteral("\r\n済"), 0, 0, QStringLiteral("確認"));

    // Checked as shown and again once the loaded window has taken its width.
    for (const char* when : { "shown", "loaded" }) {
        // The whole frame, borders included, must lie within the screen's available area.
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window.frameGeometry())) << when;
        const QStringList lines = text()->toPlainText().split(u'\n');
        ASSERT_EQ(lines.size(), 2) << when;
        EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("clip /home/user/"))) << when;
        EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("長/end.PDF"))) << when;
        EXPECT_TRUE(lines.at(0).contains(u'…')) << when;
        EXPECT_LE(QFontMetrics(text()->font()).horizontalAdvance(lines.at(0)), window.width()) << when;
        EXPECT_EQ(lines.at(1), QStringLiteral("済")) << when;
        // The tooltip carries the full, unelided message with \n line breaks.
        EXPECT_EQ(text()->toolTip(), message + QStringLiteral("\n済")) << when;
        QTest::qWait(100);
    }

    // A short notice afterwards is shown whole, without a tooltip.
    Pop_msg::Main(QStringLiteral("済"), 0, 0, QStringLiteral("確認"));
    // The singleton reuses its text box, so both the text and the tooltip must be reset by the
    // next call.
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("済"));
    EXPECT_EQ(text()->toolTip(), QString());
}

TEST_F(PopMsgTest, CountdownInTheCaptionThenUnloaded)
{
    window.setTick(10);
    for (const int modal : { 1, 0 }) {
        captions.clear();
        // With a delay of 5, Main returns only after the countdown even when modeless: the caption
        // shows the title, then 4 down to 1, then the design caption on unload.
        Pop_msg::Main(QStringLiteral("保存しました"), 5, modal, QStringLiteral("確認"));
        // Unloaded at the end: back to the design caption, hidden and empty.
        EXPECT_EQ(captions,
            (QStringList { QStringLiteral("確認"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                QStringLiteral("1"), QStringLiteral("pop_msg") }))
            << "modal " << modal;
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(text()->toPlainText(), QString());
    }
}

TEST_F(PopMsgTest, EnterClosesItDuringTheCountdown)
{
    // Enter pressed once the window is shown ends the wait at once, so no countdown number ever
    // appears in the caption.
    whenShown([this] { QTest::keyClick(text(), Qt::Key_Return); });
    Pop_msg::Main(QStringLiteral("保存しました"), 5, 1, QStringLiteral("確認"));
    EXPECT_EQ(captions, (QStringList { QStringLiteral("確認"), QStringLiteral("pop_msg") }));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(text()->toPlainText(), QString());
}

TEST_F(PopMsgTest, AClickOnlyHidesIt)
{
    Pop_msg::Main(QStringLiteral("保存しました"), 0, 0, QStringLiteral("確認"));
    // A click hides the window but, unlike unloading, leaves the text in place.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(text()->toPlainText(), QStringLiteral("保存しました"));
}

} // namespace
