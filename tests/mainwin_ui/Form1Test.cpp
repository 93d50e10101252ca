/*
 * Drives the main window Form1 through the MainWindowFixture. Each test calls Main with a result
 * name, or an empty one, then looks up children by object name. It clicks buttons, triggers menu
 * actions or sends keys, and checks the effects the fixture records: clipboard text, opened paths,
 * shown entries, output files and the closed signal. A window that an action runs modally is
 * handled from a zero-delay timer queued before the action, because the action does not return
 * while that window's event loop runs. PathFieldDrag starts a drag on the path field with
 * synthetic mouse events and keeps what the drag carried.
 */
#include "mainwin/ui/Form1.h"

#include "common/Versions.h"
#include "common/ui/ElidedLabel.h"
#include "mainwin/MainWindowFixture.h"
#include "platform/Ui.h"
#include "support/RecordingProgram.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDrag>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// Every test gets a fresh Form1 that is built on the fixture's context; Main has not been called
// on it yet.
class Form1Test : public MainWindowFixture {
protected:
    // Looks a child up by object name. A missing name records a non-fatal failure that names it,
    // and the result is still returned, so the test goes on.
    template <typename T> T* control(const char* name)
    {
        T* found = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPushButton* button(const char* name) { return control<QPushButton>(name); }
    QLineEdit* pathField() { return control<QLineEdit>("Text1"); }
    // Gives the full status text that was set, not the possibly elided text on screen;
    // ElidedLabel::shownText gives that.
    QString statusText() { return control<QLabel>("StatusBar1")->text(); }

    // Lets the window system's events arrive until the condition holds.
    static bool eventually(const std::function<bool()>& condition)
    {
        // Polls every 10 ms for up to 5 s. The condition is evaluated once more at the end, so the
        // return value reflects the final state even when the deadline passed during the last
        // wait.
        QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired())
            QTest::qWait(10);
        return condition();
    }

    // Base classes are built before members, so the fixture's context is already set up when this
    // initializer runs.
    Form1 form { context };
};

TEST_F(Form1Test, CaptionControlsAndTheirOrder)
{
    form.Main(QString());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("R3817 TIF PDF Tavrin"));
    EXPECT_EQ(form.font().family(), QStringLiteral("IPAPGothic"));

    QComboBox* combo = control<QComboBox>("Combo2");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList { "TIF", "PDF", "PDFimg", "BMP", "JPG", "PNG", "GIF", "PDF/A" }));
    EXPECT_FALSE(combo->isEditable());

    // Expected object names and captions, in left-to-right order on the top row.
    const struct {
        const char* name;
        QString caption;
    } row[] = { { "Command2", "変換" }, { "Command3", "Name↓" }, { "Command4", "CLip↓" }, { "Command1_0", "表示" },
        { "Command1_1", "Mail" }, { "Command1_2", "保存" }, { "Command1_3", "削除" }, { "Command1_4", "終了" } };
    EXPECT_LT(control<QLabel>("Image1")->x(), combo->x());
    // Each button must sit at the combo's height and start at or after the right edge of the
    // widget before it, so the buttons form one row in table order.
    QWidget* left = combo;
    for (const auto& entry : row) {
        QPushButton* pushButton = button(entry.name);
        EXPECT_EQ(pushButton->text(), entry.caption);
        EXPECT_EQ(pushButton->y(), combo->y()) << entry.name;
        EXPECT_GE(pushButton->x(), left->x() + left->width()) << entry.name;
        left = pushButton;
    }
    // At 15 twips per pixel, 735 / 15 = 49.
    EXPECT_EQ(button("Command1_0")->width(), 49); // 735 twips
    // The path field's top is at or below the combo's bottom edge, so it lies on a row of its own.
    EXPECT_GT(pathField()->y(), combo->y() + combo->height() - 1);
    EXPECT_TRUE(pathField()->isReadOnly());

    QStringList menus;
    QStringList shownMenus;
    // Collects every menu-bar entry and, separately, the visible ones, so hidden entries are
    // checked for being present as well as hidden.
    for (QAction* action : form.menuBar()->actions()) {
        menus << action->text();
        if (action->isVisible())
            shownMenus << action->text();
    }
    EXPECT_EQ(menus,
        QStringList({ QStringLiteral("【設定】"), QStringLiteral("Viewer-II"), QStringLiteral("セキュリティ"),
            QStringLiteral("ページ抽出"), QStringLiteral("【ﾍﾙﾌﾟ】") }));
    // Without the PDF security tool its two menus stay hidden.
    EXPECT_EQ(shownMenus,
        QStringList({ QStringLiteral("【設定】"), QStringLiteral("Viewer-II"), QStringLiteral("【ﾍﾙﾌﾟ】") }));
}

TEST_F(Form1Test, TheHelpMenuOpensTheInformationWindowUnderTheCaptionAndVersion)
{
    form.Main(QString());
    QString shownText;
    // Runs once trigger() is inside the information window. The window is found by title among the
    // visible top-level widgets and may need a few event rounds to show. Its text is kept before
    // Command1 is clicked to leave it.
    QTimer::singleShot(0, &form, [&] {
        QWidget* info = nullptr;
        ASSERT_TRUE(eventually([&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->windowTitle() == QStringLiteral("ソフトウェア情報"))
                    info = window;
            }
            return info != nullptr;
        }));
        shownText = info->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
        info->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    control<QAction>("m_help")->trigger();
    // The text must begin with the caption, " Ver", the version and a newline.
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("R3817 TIF PDF Tavrin Ver") + App_Version() + u'\n'))
        << shownText.toStdString();
}

// The picture beside the format list is R3817's own icon, the page with the
// red PDF band, drawn from the copy built into the program (no icon theme
// here), not the style's blank page.
TEST_F(Form1Test, ThePictureIsTheProgramsOwnIcon)
{
    form.Main(QString());
    const QImage shown = control<QLabel>("Image1")->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    // Stops at the first strongly red pixel; for example (200, 30, 40) passes, because red > 160,
    // green < 60 and blue < 80.
    bool red = false;
    for (int y = 0; y < shown.height() && !red; ++y) {
        for (int x = 0; x < shown.width() && !red; ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            red = pixel.red() > 160 && pixel.green() < 60 && pixel.blue() < 80;
        }
    }
    EXPECT_TRUE(red);
}

TEST_F(Form1Test, TheSettingsMenuOpensTheSettingsWindowThenFollowsThePdfTool)
{
    form.Main(QString());
    auto* settingsMenu = form.findChild<QAction*>(QStringLiteral("m_file_idx_show"));
    auto* securityMenu = form.findChild<QAction*>(QStringLiteral("m_Ango"));
    auto* extractMenu = form.findChild<QAction*>(QStringLiteral("m_select"));
    ASSERT_TRUE(settingsMenu && securityMenu && extractMenu);
    // No PDF tool is present at first, so the security menu starts hidden.
    EXPECT_FALSE(securityMenu->isVisible());

    // An empty file now exists at the tool path before the settings window opens. The menus are
    // therefore expected to show once that window has closed.
    context.settings.Pdf_Ango_Soft = writeFile(QStringLiteral("tools/ConcatPDF"), "");
    QString settingsTitle;
    // The settings window is the active modal widget while trigger() waits. Its title is kept,
    // then Command3 is clicked to leave it.
    QTimer::singleShot(0, &form, [&] {
        QWidget* settings = QApplication::activeModalWidget();
        ASSERT_NE(settings, nullptr);
        settingsTitle = settings->windowTitle();
        settings->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    });
    settingsMenu->trigger();

    EXPECT_EQ(settingsTitle, QStringLiteral("設定:") + context.Settings_Path);
    EXPECT_TRUE(securityMenu->isVisible());
    EXPECT_TRUE(extractMenu->isVisible());
}

TEST_F(Form1Test, FixedHeightAndSidewaysResize)
{
    form.Main(QString());
    const int height = form.height();
    const int comboLeft = control<QComboBox>("Combo2")->x();
    // Waits until the window system has applied the requested width.
    const auto settled = [this](int width) { return eventually([this, width] { return form.width() == width; }); };

    // 552 px is 8280 / 15. A narrower request snaps back to that width, and the extra 100 px of
    // height are ignored.
    form.resize(333, height + 100); // 5000 twips: back to 8280
    ASSERT_TRUE(settled(552));
    EXPECT_EQ(form.height(), height);

    // Wider and shorter: the width is taken, but the height stays fixed.
    form.resize(900, height - 30);
    ASSERT_TRUE(settled(900));
    EXPECT_EQ(form.height(), height);
    const int width = button("Command1_0")->width();
    // The five Command1_ buttons stay right-aligned with a 12 px margin. With width 49 they start
    // at 900 − 245 − 12 = 643, and the last one ends at 888.
    for (int i = 0; i < 5; ++i) {
        QPushButton* pushButton = button(QStringLiteral("Command1_%1").arg(i).toLatin1().constData());
        EXPECT_EQ(pushButton->x(), 900 - 5 * width - 12 + width * i);
    }
    // The path field's right edge follows the window's right edge, ending at 888 like the buttons.
    EXPECT_EQ(pathField()->x() + pathField()->width(), 900 - 12);
    EXPECT_EQ(control<QComboBox>("Combo2")->x(), comboLeft);
}

TEST_F(Form1Test, MainShowsTheNameAndSize)
{
    result(QStringLiteral("out.pdf"), QByteArray(2048, 'x'));
    form.Main(QStringLiteral("out.pdf"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(pathField()->text(), QStringLiteral("out.pdf"));
    EXPECT_EQ(form.pathText(), QStringLiteral("out.pdf"));
    // The size is shown with thousands separators: 2048 bytes gives "2,048".
    EXPECT_EQ(statusText(), QStringLiteral("out.pdf = 2,048"));
    // With out.pdf the format list shows PDF.
    EXPECT_EQ(control<QComboBox>("Combo2")->currentText(), QStringLiteral("PDF"));
}

TEST_F(Form1Test, ALongPathLeavesOutItsMiddleAndKeepsTheSize)
{
    // 60 wide characters plus 60 "n" and ".PDF" make a name far too long for the status line; the
    // content is 5 bytes.
    const QString name = QString(60, u'長') + QString(60, u'n') + QStringLiteral(".PDF");
    result(name, "12345");
    form.Main(name);
    const int width = form.width();
    auto* status = control<ElidedLabel>("StatusBar1");

    button("Command4")->click();
    // Command4 puts "Clip-ed = ", the full output path and the size into the status line.
    const QString full = QStringLiteral("Clip-ed = ") + output(name) + QStringLiteral(" 5");
    EXPECT_EQ(status->text(), full);
    EXPECT_EQ(status->toolTip(), full);
    // The middle is replaced by "…". The prefix and the tail "nnn.PDF 5" are kept, and the result
    // fits the label's contents width.
    const QString shown = status->shownText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Clip-ed = "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("nnn.PDF 5"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
    EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), status->contentsRect().width());

    // The window keeps its width; the label follows it.
    QTest::qWait(0);
    EXPECT_EQ(form.width(), width);
    EXPECT_LE(status->x() + status->width(), form.width());

    // A text that fits is shown whole, without a tooltip.
    status->setText(QStringLiteral("変換開始"));
    EXPECT_EQ(status->shownText(), QStringLiteral("変換開始"));
    EXPECT_EQ(status->toolTip(), QString());
}

TEST_F(Form1Test, WindowKeysWithoutModifiers)
{
    result(QStringLiteral("report.PDF"));
    form.Main(QStringLiteral("report.PDF"));
    QWidget* targets[] = { &form, pathField(), control<QComboBox>("Combo2"), button("Command1_0") };
    for (QWidget* target : targets) {
        // C and L copy the output path from the window and from each of its controls, not only
        // from the focused path field.
        for (const Qt::Key key : { Qt::Key_C, Qt::Key_L }) {
            desktop.clipboard.clear();
            QTest::keyClick(target, key);
            EXPECT_EQ(desktop.clipboard, output(QStringLiteral("report.PDF")));
        }
    }
    // N and A in the path field each show one rename prompt.
    for (const Qt::Key key : { Qt::Key_N, Qt::Key_A }) {
        ui.shown.clear();
        QTest::keyClick(pathField(), key);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("ファイル名の変更"));
    }

    ui.shown.clear();
    desktop.clipboard.clear();
    // The same letters with Shift, Ctrl or Alt, and the keys below without modifiers, must have no
    // effect: nothing is shown, copied or opened, the window stays, and the file remains.
    for (const Qt::Key key : { Qt::Key_M, Qt::Key_C, Qt::Key_N }) {
        for (const Qt::KeyboardModifier held : { Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier })
            QTest::keyClick(pathField(), key, held);
    }
    for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_Q, Qt::Key_I, Qt::Key_E, Qt::Key_D, Qt::Key_S })
        QTest::keyClick(pathField(), key);
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(desktop.clipboard, QString());
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("report.PDF") });
}

TEST_F(Form1Test, KeyMHandsTheFileOn)
{
    context.settings.Bq_Main = 1;
    context.settings.Bbs_Type = QStringLiteral("FAQ");
    context.settings.Bbs_Id = QStringLiteral("7");
    result(QStringLiteral("report.PDF"));
    form.Main(QStringLiteral("report.PDF"));
    // Shift+M is ignored; only plain M opens a target.
    QTest::keyClick(&form, Qt::Key_M, Qt::ShiftModifier);
    EXPECT_TRUE(desktop.opened.isEmpty());
    QTest::keyClick(&form, Qt::Key_M);
    ASSERT_EQ(desktop.opened.size(), 1);
    // The opened target is built from Bbs_Type, a 0 and Bbs_Id.
    EXPECT_TRUE(desktop.opened[0].startsWith(QStringLiteral("/FAQ_EDIT?0+7+"))) << desktop.opened[0].toStdString();
}

TEST_F(Form1Test, InsertInThePathFieldRenames)
{
    form.Main(QString());
    // With no file shown, Insert asks nothing.
    QTest::keyClick(pathField(), Qt::Key_Insert);
    EXPECT_TRUE(ui.shown.isEmpty());

    result(QStringLiteral("report.PDF"));
    form.Main(QStringLiteral("report.PDF"));
    // The prompt answer "new" keeps the extension, giving new.PDF, and the file is renamed on
    // disk.
    ui.promptAnswers = { QStringLiteral("new") };
    QTest::keyClick(pathField(), Qt::Key_Insert);
    EXPECT_EQ(pathField()->text(), QStringLiteral("new.PDF"));
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("new.PDF") });
}

TEST_F(Form1Test, ButtonsReachTheirActions)
{
    result(QStringLiteral("report.TIF"), "12345");
    form.Main(QStringLiteral("report.TIF"));
    QComboBox* combo = control<QComboBox>("Combo2");
    // PDF is selected on purpose, so the next check shows that Command1_0 puts the list back to
    // the file's own format, TIF.
    combo->setCurrentIndex(combo->findText(QStringLiteral("PDF")));

    button("Command1_0")->click();
    EXPECT_EQ(combo->currentText(), QStringLiteral("TIF"));
    EXPECT_EQ(desktop.opened, QStringList { output(QStringLiteral("report.TIF")) });

    button("Command4")->click();
    EXPECT_EQ(desktop.clipboard, output(QStringLiteral("report.TIF")));
    EXPECT_EQ(statusText(), QStringLiteral("Clip-ed = ") + output(QStringLiteral("report.TIF")) + QStringLiteral(" 5"));

    ui.shown.clear();
    button("Command1_2")->click();
    ASSERT_EQ(ui.shown.size(), 1);
    // Command1_2 shows one entry of kind "file".
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("file"));

    ui.promptAnswers = { QStringLiteral("renamed") };
    button("Command3")->click();
    EXPECT_EQ(pathField()->text(), QStringLiteral("renamed.TIF"));

    button("Command2")->click(); // no PostScript kept: nothing
    EXPECT_EQ(pathField()->text(), QStringLiteral("renamed.TIF"));

    desktop.opened.clear();
    // A double-click on the path field opens the output folder, not the file.
    QTest::mouseDClick(pathField(), Qt::LeftButton);
    EXPECT_EQ(desktop.opened, QStringList { context.settings.Output_Folder });
}

// "保存" in the page extraction window puts the extract in the place of the
// shown file: the status line then tells the size of the file now there.
TEST_F(Form1Test, AfterTheExtractIsSavedTheStatusShowsTheNewSize)
{
    // The script stands in for ConcatPDF. It shifts the arguments up to /outfile and writes
    // "%PDF-1.4 page" and a newline to the argument that follows: 14 bytes.
    context.settings.Pdf_Ango_Soft = Write_Script(path(QStringLiteral("bin/ConcatPDF")),
        "while [ \"$1\" != /outfile ]; do shift; done; printf '%%PDF-1.4 page\\n' > \"$2\"\n");
    result(QStringLiteral("report.PDF"), QByteArray(2048, 'x'));
    form.Main(QStringLiteral("report.PDF"));
    ASSERT_EQ(statusText(), QStringLiteral("report.PDF = 2,048"));

    ui.answers = { Ui::Yes, Ui::Yes }; // "OK", then "上書き保存します"
    // Runs inside the extraction window's event loop. Command1 makes the extract, Command5 saves
    // it over the shown file, and hiding the window lets trigger() return.
    QTimer::singleShot(0, &form, [&] {
        QWidget* extraction = QApplication::activeModalWidget();
        ASSERT_NE(extraction, nullptr);
        extraction->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        extraction->findChild<QPushButton*>(QStringLiteral("Command5"))->click();
        extraction->hide();
    });
    form.findChild<QAction*>(QStringLiteral("m_select"))->trigger();

    EXPECT_EQ(readFile(output(QStringLiteral("report.PDF"))), "%PDF-1.4 page\n");
    // The status line now gives the 14 bytes the script wrote.
    EXPECT_EQ(statusText(), QStringLiteral("report.PDF = 14"));
}

TEST_F(Form1Test, DeleteEndsTheProgramAfterYes)
{
    result(QStringLiteral("report.PDF"), "report");
    form.Main(QStringLiteral("report.PDF"));
    QSignalSpy closed(&form, &Form1::closed);

    // The answer No keeps the window and the file, and closed is not emitted.
    ui.answers = { Ui::No };
    button("Command1_3")->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(closed.count(), 0);

    // Yes hides the window, emits closed once, clears the path field and moves the file to the
    // trash with its content.
    ui.answers = { Ui::Yes };
    button("Command1_3")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(pathField()->text(), QString());
    EXPECT_EQ(outputFiles(), QStringList());
    EXPECT_EQ(readFile(trashed(QStringLiteral("report.PDF"))), QByteArray("report"));
}

TEST_F(Form1Test, DeleteOfAMissingFileEndsAtOnce)
{
    form.Main(QStringLiteral("gone.PDF"));
    QSignalSpy closed(&form, &Form1::closed);
    // With no file to delete, nothing is asked and the window closes at once.
    button("Command1_3")->click();
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(Form1Test, QuitEndsTheProgramWhateverTheAnswer)
{
    result(QStringLiteral("report.PDF"));
    form.Main(QStringLiteral("report.PDF"));
    QSignalSpy closed(&form, &Form1::closed);
    // One question is shown, but the program ends even after No, and the file stays.
    ui.answers = { Ui::No };
    button("Command1_4")->click();
    EXPECT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("report.PDF") });
}

TEST_F(Form1Test, CloseBoxKeepsTheFileAndThePlacementIsRemembered)
{
    result(QStringLiteral("report.PDF"));
    form.Main(QStringLiteral("report.PDF"));
    QSignalSpy closed(&form, &Form1::closed);
    // The new width must be applied before closing, so that it is the width stored.
    form.resize(700, form.height());
    ASSERT_TRUE(eventually([this] { return form.width() == 700; }));
    form.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("report.PDF") });
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("R3817.win"))));

    // A second window built on the same context takes the stored width of 700 and the same fixed
    // height.
    Form1 next(context);
    EXPECT_EQ(next.width(), 700);
    EXPECT_EQ(next.height(), form.height());
}

// Drags the path field's text and records what the drag carried.
class PathFieldDrag : public Form1Test {
protected:
    // The timer is queued before the mouse events, so it fires inside the drag's own loop when a
    // drag starts. It copies what the drag carries and then cancels the drag so the loop ends.
    // With no drag, it fires during the wait below and leaves seen null.
    QDrag* dragOfField()
    {
        QDrag* seen = nullptr;
        QTimer::singleShot(0, [this, &seen] {
            seen = pathField()->findChild<QDrag*>();
            if (seen) {
                mimeFormats = seen->mimeData()->formats();
                urls = seen->mimeData()->urls();
                text = seen->mimeData()->text();
                dropActions = seen->supportedActions();
            }
            QDrag::cancel();
        });
        QLineEdit* field = pathField();
        // A press 5 px in from the left edge, then a 40 px move to the right with the button held;
        // that move is what lets the field start a drag.
        const QPoint start(5, field->height() / 2);
        QMouseEvent press(
            QEvent::MouseButtonPress, start, field->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &press);
        const QPoint end = start + QPoint(40, 0);
        QMouseEvent move(QEvent::MouseMove, end, field->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &move);
        QTest::qWait(50);
        return seen;
    }

    // Filled in by the timer callback; left empty when no drag started.
    QStringList mimeFormats;
    QList<QUrl> urls;
    QString text;
    Qt::DropActions dropActions;
};

TEST_F(PathFieldDrag, DragsTheFileAsAUriListCopyOnly)
{
    result(QStringLiteral("report.PDF"));
    form.Main(QStringLiteral("report.PDF"));
    ASSERT_NE(dragOfField(), nullptr);
    // An existing file is carried as a single local-file URL under text/uri-list only, and only
    // copying is offered.
    EXPECT_EQ(mimeFormats, QStringList { QStringLiteral("text/uri-list") });
    EXPECT_EQ(urls, QList<QUrl> { QUrl::fromLocalFile(output(QStringLiteral("report.PDF"))) });
    EXPECT_EQ(dropActions, Qt::DropActions(Qt::CopyAction));
}

TEST_F(PathFieldDrag, WithoutTheFileTheTextIsDragged)
{
    form.Main(QStringLiteral("gone.PDF"));
    ASSERT_NE(dragOfField(), nullptr);
    // With no file behind the name, the drag carries the field's text and no URLs.
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_EQ(text, QStringLiteral("gone.PDF"));
}

} // namespace
