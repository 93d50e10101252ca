/*
 * Tests the Pop_txt text window through the test-services fixture, in a read-only mode and in a
 * mode that edits a file on disk. Window.Main blocks while the window is up, so each test
 * schedules a zero-delay timer whose lambda runs its checks inside that wait. The lambda ends by
 * clicking Command1, which lets Main return so the test can check the result. Scripted ui answers
 * and pickedPaths are consumed in the order the window asks for them.
 */
#include "info/ui/Pop_txt.h"

#include "support/TestServices.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

class PopTxtTest : public TestServices {
protected:
    // Looks a child up by object name and widget type; it returns null if no child matches, so
    // checks on a renamed widget fail inside the lambda.
    template <typename Widget> Widget* child(const char* name) const
    {
        return window.findChild<Widget*>(QLatin1String(name));
    }

    // Built on the fixture's services; the tests script the ui answers and read the desktop
    // clipboard through the fixture.
    Pop_txt window { services };
};

TEST_F(PopTxtTest, AReadOnlyTextHasNoFileCommandsAndClosingByTheTitleBarIsRefused)
{
    QString text = QStringLiteral("licence text");
    // The window is the timer's context, so the lambda runs once Main is waiting with the window
    // shown.
    QTimer::singleShot(0, &window, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("OS使用許諾契約書"));
        EXPECT_EQ(child<QPlainTextEdit>("Text1")->toPlainText(), QStringLiteral("licence text"));
        EXPECT_TRUE(child<QPlainTextEdit>("Text1")->isReadOnly());
        EXPECT_TRUE(child<QPushButton>("Command2")->isHidden());
        EXPECT_TRUE(child<QPushButton>("Command3")->isHidden());
        // A title-bar close is refused in this mode: the window stays visible, and only Command1
        // ends it.
        window.close();
        EXPECT_TRUE(window.isVisible());
        child<QPushButton>("Command1")->click();
    });
    // With an empty path and these numeric arguments, the window only shows `text`.
    EXPECT_TRUE(window.Main(text, QString(), QStringLiteral("OS使用許諾契約書"), 0, 1, -1));
    EXPECT_FALSE(window.isVisible());
    // Read-only, so the caller's text comes back unchanged.
    EXPECT_EQ(text, QStringLiteral("licence text"));
    // Closing still leaves this .sav file in the fixture's folder, although nothing was edited.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("R3817_pop_txt.sav"))));
}

TEST_F(PopTxtTest, AFileIsLoadedSavedGivenAPathAndDeleted)
{
    const QString file = writeFile(QStringLiteral("R3817.ERR"), "on disk\r\nline 2");
    const QString picked = path(QStringLiteral("picked.pdf"));
    ui.pickedPaths = { picked };
    // Answers are used in order: No for the code-page question, then Yes for the delete
    // confirmation.
    ui.answers = { Ui::No, Ui::Yes };
    QString text;
    QTimer::singleShot(0, &window, [&] {
        auto* Text1 = child<QPlainTextEdit>("Text1");
        // The path has a row as wide as the window and shows from its start.
        auto* Text2 = child<QLineEdit>("Text2");
        EXPECT_EQ(Text2->text(), file);
        // The path row must be at least 90% of the window's width.
        EXPECT_GE(Text2->width(), window.width() * 9 / 10);
        EXPECT_EQ(Text2->cursorPosition(), 0);
        EXPECT_EQ(Text2->toolTip(), file);
        EXPECT_EQ(Text2->accessibleDescription(), file);
        // CR LF on disk is shown as a plain line feed.
        EXPECT_EQ(Text1->toPlainText(), QStringLiteral("on disk\nline 2"));
        EXPECT_FALSE(Text1->isReadOnly());

        // A file dragged over the text could be copied; dropping it changes nothing.
        QMimeData files;
        files.setUrls({ QUrl::fromLocalFile(file) });
        // Copy and move are both offered, and the text area must choose copy.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Text1->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Text1->viewport(), &drop);
        EXPECT_EQ(Text1->toPlainText(), QStringLiteral("on disk\nline 2"));

        // The file keeps its CR LF and gains a final one.
        Text1->setPlainText(QStringLiteral("changed\nline 2 "));
        // The cursor sits at the end so that later insertions append.
        Text1->moveCursor(QTextCursor::End);
        child<QPushButton>("Command2")->click();
        EXPECT_EQ(readFile(file), QByteArray("changed\r\nline 2 \r\n"));
        EXPECT_EQ(child<QLabel>("Label1")->text(), QStringLiteral("保存しました"));

        // A character code page 932 cannot hold is asked about; No keeps the file.
        Text1->insertPlainText(QStringLiteral("€"));
        child<QPushButton>("Command2")->click();
        EXPECT_EQ(readFile(file), QByteArray("changed\r\nline 2 \r\n"));
        EXPECT_EQ(child<QLabel>("Label1")->text(), QStringLiteral("保存しませんでした"));
        // Undoes the inserted character so the paste below can be checked exactly.
        Text1->setPlainText(QStringLiteral("changed\nline 2 "));
        Text1->moveCursor(QTextCursor::End);

        // Command5 copies the picked path to the clipboard and inserts it at the cursor.
        child<QPushButton>("Command5")->click();
        EXPECT_EQ(desktop.clipboard, picked);
        EXPECT_EQ(Text1->toPlainText(), QStringLiteral("changed\nline 2 ") + picked);

        // The confirmation is answered Yes, which removes the file and empties the text.
        child<QPushButton>("Command3")->click();
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(Text1->toPlainText(), QString());
        Text1->setPlainText(QStringLiteral("left"));
        child<QPushButton>("Command1")->click();
    });
    EXPECT_TRUE(window.Main(text, file, QStringLiteral("ERR LOG"), 0, 0, -1));
    // The text out-parameter receives what the editor held when it was closed.
    EXPECT_EQ(text, QStringLiteral("left"));
    EXPECT_EQ(ui.shown.last().text, QStringLiteral("削除します"));
}

} // namespace
