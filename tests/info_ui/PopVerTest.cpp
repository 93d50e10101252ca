/*
 * Tests the Pop_ver information window, which is built for this test executable so that its EXE
 * line can be checked. Main blocks, and timer lambdas check the window from inside that wait. The
 * tests show that Esc only hides the window while the wait goes on until Command1 is clicked. They
 * also show that the m_log action opens the output folder's error log in the window's own Pop_txt
 * editor.
 */
#include "info/ui/Pop_ver.h"

#include "common/Versions.h"
#include "info/ui/Pop_txt.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class PopVerTest : public TestServices {
protected:
    template <typename Widget> Widget* child(const char* name) const
    {
        return window.findChild<Widget*>(QLatin1String(name));
    }

    // The running program is this executable, so the EXE line must equal applicationFilePath.
    Pop_ver window { services, RunningProgram { QCoreApplication::applicationFilePath(), {} } };
};

TEST_F(PopVerTest, ShowsTheInformationEscOnlyHidesAndBackEndsTheWait)
{
    const QString subject = QStringLiteral("R3817 TIF PDF Tavrin Ver") + App_Version();
    bool backPressed = false;
    QTimer::singleShot(0, &window, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("ソフトウェア情報"));
        const QStringList lines = child<QPlainTextEdit>("Text1")->toPlainText().split(u'\n');
        // ASSERT ends the lambda before at(4) is read when there are fewer than five lines.
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines.at(0), subject);
        EXPECT_EQ(lines.at(1), QStringLiteral(" [OSvr] ") + Os_Version());
        EXPECT_EQ(lines.at(2), QStringLiteral(" [EXE ] ") + QCoreApplication::applicationFilePath());
        EXPECT_TRUE(lines.at(4).endsWith(QStringLiteral(" BYTE")));
        // With these Main arguments, m_startup is shown and m_desktop is hidden.
        EXPECT_TRUE(child<QAction>("m_startup")->isVisible());
        EXPECT_FALSE(child<QAction>("m_desktop")->isVisible());

        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        // This fires after Esc has hidden the window; backPressed is set only if Main is still
        // waiting at that point.
        QTimer::singleShot(50, &window, [&] {
            backPressed = true;
            child<QPushButton>("Command1")->click();
        });
    });
    window.Main(subject, nullptr, 0, 1, 1);
    EXPECT_TRUE(backPressed) << "Esc hid the window, the wait went on until 戻る";
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PopVerTest, TheErrorLogOpensInTheEditor)
{
    // Pointing the output folder here makes the log action find out/R3817.ERR.
    folders.output = path(QStringLiteral("out/"));
    writeFile(QStringLiteral("out/R3817.ERR"), "2026/01/01-00:00:00 - failed\r\n");
    QTimer::singleShot(0, &window, [&] {
        // Scheduled before m_log is triggered, so it fires while the editor is open, checks it,
        // and closes it; the info window's Command1 is clicked after.
        QTimer::singleShot(50, &window, [&] {
            Pop_txt& editor = window.editor();
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("ERR LOG"));
            EXPECT_TRUE(editor.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))
                            ->toPlainText()
                            .startsWith(QStringLiteral("2026/01/01-00:00:00 - failed")));
            editor.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        child<QAction>("m_log")->trigger();
        child<QPushButton>("Command1")->click();
    });
    window.Main(QStringLiteral("subject"), nullptr, 1, 1, 1);
    // Main has returned, and the editor closed by its Command1 stays hidden.
    EXPECT_FALSE(window.editor().isVisible());
}

} // namespace
