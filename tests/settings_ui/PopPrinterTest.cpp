/*
 * Exercises the printer chooser Pop_Printer against a fake printing system holding three queues,
 * with "R3817" as the default. choose queues the user's actions on a zero-delay timer, then calls
 * Main with a starting name, which blocks and returns the name taken. Each action must end the
 * window itself, or Main never returns. The tests cover the order and default selection of the
 * list, the answer given by each way out, a printing system that cannot be reached, and the
 * printer settings menu.
 */
#include "settings/ui/Pop_Printer.h"

#include "common/ErrorReport.h"
#include "platform/CodePage932.h"

#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class PopPrinterTest : public TestServices {
protected:
    PopPrinterTest()
    {
        // Only the queue names are filled; the other two fields are left empty.
        printers.queues = { { QStringLiteral("Office"), {}, {} }, { QStringLiteral("R3817"), {}, {} },
            { QStringLiteral("Annex"), {}, {} } };
        printers.defaultName = QStringLiteral("R3817");
    }

    // Opens the chooser on `printer`; `act` plays the user while it is shown.
    QString choose(const QString& printer, const std::function<void()>& act)
    {
        QTimer::singleShot(0, &window, act);
        // The same window is reused across calls, so one test can reopen it case after case.
        return window.Main(printer);
    }

    QListWidget* list() const { return window.findChild<QListWidget*>(QStringLiteral("List1")); }
    QString selected() const
    {
        const QList<QListWidgetItem*> items = list()->selectedItems();
        // Nothing selected gives an empty string, which is what "selects nothing" relies on.
        return items.isEmpty() ? QString() : items.first()->text();
    }
    void click(const char* name) const { window.findChild<QPushButton*>(QLatin1String(name))->click(); }

    Pop_Printer window { services };
};

TEST_F(PopPrinterTest, ListsTheQueuesInOrderWithTheDefaultForAnEmptyName)
{
    // With an empty starting name, the default queue "R3817" is preselected, and "CMD_LUP_SET"
    // takes it.
    const QString taken = choose({}, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("プリンタ選択"));
        ASSERT_EQ(list()->count(), 3);
        EXPECT_EQ(list()->item(0)->text(), QStringLiteral("Office"));
        EXPECT_EQ(list()->item(2)->text(), QStringLiteral("Annex"));
        EXPECT_EQ(selected(), QStringLiteral("R3817"));
        click("CMD_LUP_SET");
    });
    EXPECT_EQ(taken, QStringLiteral("R3817"));
    EXPECT_FALSE(window.isVisible());
}

// The ways out: a button that takes (or takes nothing), Enter or a double
// click on a queue, which take it, Esc, and the title bar's close button,
// which leaves the caller's name.
TEST_F(PopPrinterTest, EachWayOutAnswersItsOwnName)
{
    struct Case {
        // how labels each failure, given is the name passed to Main, and answer is the name Main
        // must return.
        const char* how;
        QString given;
        std::function<void()> act;
        QString answer;
    };
    const QList<Case> cases = {
        { "another queue taken", QStringLiteral("Office"),
            [this] {
                list()->setCurrentRow(2);
                click("CMD_LUP_SET");
            },
            QStringLiteral("Annex") },
        { "a vanished printer selects nothing", QStringLiteral("Gone"), [this] { click("CMD_LUP_SET"); }, QString() },
        { "Enter on the highlighted queue", QStringLiteral("Office"),
            [this] {
                list()->setCurrentRow(2);
                QTest::keyClick(list(), Qt::Key_Return);
            },
            QStringLiteral("Annex") },
        { "a double click on a queue", QStringLiteral("Annex"),
            [this] {
                // Forcing the layout first makes visualItemRect give real geometry. Without it,
                // the click point could miss row 1, the queue "R3817".
                list()->doItemsLayout();
                const QPoint at = list()->visualItemRect(list()->item(1)).center();
                QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
            },
            QStringLiteral("R3817") },
        { "back", QStringLiteral("Office"), [this] { click("CMD_LUP_RET"); }, QString() },
        { "Esc", QStringLiteral("Office"), [this] { QTest::keyClick(list(), Qt::Key_Escape); }, QString() },
        { "title bar", QStringLiteral("Office"), [this] { EXPECT_TRUE(window.close()); }, QStringLiteral("Office") },
    };
    // The cases run in order on one window, and each must leave it hidden before the next opening.
    for (const Case& c : cases) {
        const QString taken = choose(c.given, c.act);
        EXPECT_EQ(taken, c.answer) << c.how;
        EXPECT_FALSE(window.isVisible()) << c.how;
    }
}

TEST_F(PopPrinterTest, AnUnreachablePrintingSystemIsToldAndKeepsTheName)
{
    // The fake printers report this failure. Main then returns the given name, and the window is
    // never left visible.
    printers.failure = QStringLiteral("Connection refused");
    EXPECT_EQ(window.Main(QStringLiteral("Office")), QStringLiteral("Office"));
    EXPECT_FALSE(window.isVisible());
    // The scheduler's words are behind the details and in the error log, not
    // in the sentence.
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("failure"));
    EXPECT_EQ(ui.shown.at(0).text,
        QStringLiteral("印刷サービス (CUPS) に接続できません。印刷サービスが動いているか確かめてから、"
                       "もう一度開いてください。"));
    EXPECT_EQ(ui.shown.at(0).details, QStringLiteral("Connection refused"));
    EXPECT_EQ(ui.shown.at(0).title, QStringLiteral("確認"));
    // The error log is CP932; both the place name and the scheduler's text must appear in it.
    EXPECT_TRUE(Cp932::decode(readFile(errLogPath(services))).contains(QStringLiteral("POP Printer Main")));
    EXPECT_TRUE(Cp932::decode(readFile(errLogPath(services))).contains(QStringLiteral("Connection refused")));
}

TEST_F(PopPrinterTest, ThePrinterSettingsMenuOpensThePrintersPage)
{
    ScopedEnv env;
    // With PATH holding only the test directory, no printer settings program is found. The menu
    // then opens the CUPS web interface on port 631 through the desktop service.
    env.set("PATH", QFile::encodeName(dir.path())); // no printer settings program
    choose({}, [&] {
        window.findChild<QAction*>(QStringLiteral("M_PRINT"))->trigger();
        click("CMD_LUP_RET");
    });
    // desktop.opened records each address handed to the desktop service; exactly one is expected.
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened.at(0).startsWith(QStringLiteral("http://localhost:631/")));
}

} // namespace
