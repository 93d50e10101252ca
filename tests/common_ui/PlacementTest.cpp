/*
 * Tests window placement on real widgets, using the primary screen's geometry for expected
 * positions. Save and load use a four-line twips file, 15 twips per pixel, in the order top, left,
 * height and width; a name with no folder resolves to the temporary folder. The centring helpers
 * keep windows on the screen, placeBeside keeps the owner in sight, Set_Topmost keeps the window
 * shown, and Select_Combo_Item falls back to the first entry.
 */
#include "common/ui/Placement.h"

#include "support/TestServices.h"

#include <QComboBox>
#include <QFile>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class PlacementTest : public TestServices {
protected:
    // Puts the user folder inside the temporary folder and records the screen before placing the
    // window at 100,80 with size 400×300.
    PlacementTest()
    {
        folders.user = path(QStringLiteral("USERS/taro/"));
        screen = window.screen()->geometry();
        window.move(100, 80);
        window.resize(400, 300);
    }

    QWidget window;
    QRect screen;
};

// At 15 twips per pixel, y 80 gives 1200, x 100 gives 1500, height 300 gives 4500 and width 400
// gives 6000. An empty fileName resolves to the user folder's R3817.win and is written back;
// loading restores place and size onto a 200×100 widget.
TEST_F(PlacementTest, SavedAndLoadedInTwips)
{
    QString fileName;
    Save_Window_Placement(services, &window, fileName);
    EXPECT_EQ(fileName, path(QStringLiteral("USERS/taro/R3817.win")));
    EXPECT_EQ(readFile(fileName), QByteArray("1200\r\n1500\r\n4500\r\n6000\r\n"));

    QWidget restored;
    restored.resize(200, 100);
    fileName.clear();
    Load_Window_Placement(services, &restored, fileName);
    EXPECT_EQ(fileName, path(QStringLiteral("USERS/taro/R3817.win")));
    EXPECT_EQ(restored.pos(), QPoint(100, 80));
    EXPECT_EQ(restored.size(), QSize(400, 300));
}

// A fixed-size widget keeps its size. A top of 150 twips is raised to 200, which is 13 pixels
// after integer division. A left of 90000 is clamped so the 300-pixel window ends at the screen's
// right edge.
TEST_F(PlacementTest, AFixedBorderKeepsItsSizeAndThePlaceIsClamped)
{
    QString fileName = QStringLiteral("R3817_pop_txt.sav");
    writeFile(fileName, "150\r\n90000\r\n6000\r\n9000\r\n");
    QWidget fixed;
    fixed.setFixedSize(300, 200);
    Load_Window_Placement(services, &fixed, fileName);
    EXPECT_EQ(fileName, path(QStringLiteral("R3817_pop_txt.sav")));
    EXPECT_EQ(fixed.size(), QSize(300, 200));
    EXPECT_EQ(fixed.pos(), QPoint(screen.width() - 300, 200 / 15));
}

// With no file, loading changes nothing. A minimized window is not saved, so the existing file
// keeps its content.
TEST_F(PlacementTest, NothingWithoutAFileAndNothingSavedWhenMinimized)
{
    QString fileName;
    Load_Window_Placement(services, &window, fileName);
    EXPECT_EQ(window.pos(), QPoint(100, 80));

    writeFile(QStringLiteral("USERS/taro/R3817.win"), "300\r\n300\r\n3000\r\n3000\r\n");
    window.setWindowState(Qt::WindowMinimized);
    Save_Window_Placement(services, &window, fileName);
    EXPECT_EQ(readFile(path(QStringLiteral("USERS/taro/R3817.win"))), QByteArray("300\r\n300\r\n3000\r\n3000\r\n"));
}

// Centring over the owner gives 50 + (600 − 400)/2 = 150 and 60 + (500 − 300)/2 = 160. While the
// window is maximized neither call moves it, so it returns to 150,160.
TEST_F(PlacementTest, Centring)
{
    Center_On_Screen(&window);
    EXPECT_EQ(window.pos(), QPoint(screen.x() + (screen.width() - 400) / 2, screen.y() + (screen.height() - 300) / 2));

    QWidget owner;
    owner.setGeometry(50, 60, 600, 500);
    Center_Over(&window, &owner);
    EXPECT_EQ(window.pos(), QPoint(50 + 100, 60 + 100));

    window.setWindowState(Qt::WindowMaximized);
    Center_Over(&window, &owner);
    Center_On_Screen(&window);
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(window.pos(), QPoint(150, 160));
}

// A window laid out by its layout is centred with the size it shows with,
// and kept within the screen over an owner in a corner.
TEST_F(PlacementTest, CentredWithItsRealSizeAndKeptOnTheScreen)
{
    // The fixed-size layout makes the window 500×400 without any explicit resize, and centring
    // must use that size.
    const auto laidOut = [](QWidget& window) {
        auto* content = new QWidget(&window);
        content->setFixedSize(500, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    };
    QWidget centred;
    laidOut(centred);
    Center_On_Screen(&centred);
    EXPECT_EQ(centred.size(), QSize(500, 400));
    EXPECT_EQ(centred.pos(), QPoint(screen.x() + (screen.width() - 500) / 2, screen.y() + (screen.height() - 400) / 2));

    QWidget owner;
    // Centred over a 300×50 owner at the screen's corner, the window would start at −100,−175, so
    // it is moved to the screen's top left.
    owner.setGeometry(screen.x(), screen.y(), 300, 50);
    QWidget over;
    laidOut(over);
    Center_Over(&over, &owner);
    EXPECT_EQ(over.pos(), screen.topLeft()) << "centred over the owner it would reach above and left of the screen";

    // QRect right() and bottom() are the last pixel, hence the +1 when the window's edges meet the
    // screen's.
    owner.move(screen.right() - 300, screen.bottom() - 50);
    Center_Over(&over, &owner);
    EXPECT_EQ(over.pos(), QPoint(screen.right() + 1 - 500, screen.bottom() + 1 - 400));

    // A message beside its owner leaves the owner in sight.
    QWidget message;
    message.resize(200, 100);
    // A 200×100 message beside a 300×200 owner: x = 100 + (300 − 200)/2 = 150, and y = 100 + 200 =
    // 300, just below the owner.
    owner.setGeometry(screen.x() + 100, screen.y() + 100, 300, 200);
    placeBeside(&message, &owner);
    EXPECT_EQ(message.pos(), QPoint(screen.x() + 150, screen.y() + 300));
}

// Changing a Qt widget's window flags hides it, so this checks that Set_Topmost shows the window
// again each time and keeps its size.
TEST_F(PlacementTest, TopmostShowsTheWindowInItsPlace)
{
    Set_Topmost(&window, true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    Set_Topmost(&window, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.size(), QSize(400, 300));
}

// Matching is exact, so pdf does not match PDF. A non-editable combo then falls to index 0 and
// shows PDF, while an editable one selects index 0 but shows the given text, as does an empty
// editable combo.
TEST(SelectComboItem, ExactTextElseTheFirstEntry)
{
    struct Case {
        bool editable;
        QString text;
        int index;
        QString shown;
    };
    for (const Case& c : { Case { false, QStringLiteral("TIF"), 1, QStringLiteral("TIF") },
             Case { false, QStringLiteral("pdf"), 0, QStringLiteral("PDF") },
             Case { true, QStringLiteral("pdf"), 0, QStringLiteral("pdf") },
             Case { true, QStringLiteral("TIF"), 1, QStringLiteral("TIF") } }) {
        QComboBox combo;
        combo.setEditable(c.editable);
        combo.addItems({ QStringLiteral("PDF"), QStringLiteral("TIF") });
        combo.setCurrentIndex(1);
        Select_Combo_Item(&combo, c.text);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.text.toStdString();
        EXPECT_EQ(combo.currentText(), c.shown) << c.text.toStdString();
    }

    QComboBox empty;
    empty.setEditable(true);
    Select_Combo_Item(&empty, QStringLiteral("x"));
    EXPECT_EQ(empty.currentText(), QStringLiteral("x"));
}

} // namespace
