#include "common/WindowPlacement.h"

#include "support/TestServices.h"

namespace {

using WindowPlacementTest = TestServices;

TEST_F(WindowPlacementTest, FileNames)
{
    folders.user = path(QStringLiteral("USERS/taro/"));
    EXPECT_EQ(windowPlacementPath(services, QString()), path(QStringLiteral("USERS/taro/R3817.win")));
    EXPECT_EQ(
        windowPlacementPath(services, QStringLiteral("R3817_pop_txt.sav")), path(QStringLiteral("R3817_pop_txt.sav")));
    EXPECT_EQ(
        windowPlacementPath(services, QStringLiteral("/tmp/places/main.win")), QStringLiteral("/tmp/places/main.win"));
}

TEST_F(WindowPlacementTest, WritesFourLinesInTwips)
{
    const QString file = path(QStringLiteral("USERS/taro/R3817.win"));
    ASSERT_EQ(windowPlacementWrite(services, file, { 1500, 3000, 4500, 6000 }), 0);
    EXPECT_EQ(readFile(file), QByteArray("1500\r\n3000\r\n4500\r\n6000\r\n"));
}

TEST(WindowPlacementClamp, KeepsTheWindowOnTheScreen)
{
    struct Case {
        int saved;
        int expected;
    };
    // A window 3000 twips tall on a screen 11520 twips tall.
    for (const Case& c : { Case { 150, 200 }, Case { 200, 200 }, Case { -4000, 200 }, Case { 201, 201 },
             Case { 8519, 8519 }, Case { 8520, 8520 }, Case { 20000, 8520 } })
        EXPECT_EQ(windowPlacementClamp(c.saved, 11520, 3000), c.expected) << c.saved;
}

TEST(WindowPlacementApply, PlaceAlwaysSizeOnlyWhenSizable)
{
    const TwipRect window { 900, 900, 3000, 6000 };
    const QStringList lines
        = { QStringLiteral("20000"), QStringLiteral("150"), QStringLiteral("4500"), QStringLiteral("9000") };

    // The place is clamped against the size from before the saved size applies.
    EXPECT_EQ(windowPlacementApply(lines, window, 11520, 15360, true), (TwipRect { 8520, 200, 4500, 9000 }));
    EXPECT_EQ(windowPlacementApply(lines, window, 11520, 15360, false), (TwipRect { 8520, 200, 3000, 6000 }));
}

TEST(WindowPlacementApply, ShortBadAndSmallLines)
{
    const TwipRect window { 900, 900, 3000, 6000 };
    EXPECT_EQ(windowPlacementApply({}, window, 11520, 15360, true), window);
    EXPECT_EQ(windowPlacementApply({ QStringLiteral("1200") }, window, 11520, 15360, true),
        (TwipRect { 1200, 900, 3000, 6000 }));
    // Text that is no number reads as 0; sizes of 200 or less are left alone.
    EXPECT_EQ(windowPlacementApply({ QStringLiteral("top"), QStringLiteral("1200"), QStringLiteral("200"),
                                       QStringLiteral("x"), QStringLiteral("99") },
                  window, 11520, 15360, true),
        (TwipRect { 200, 1200, 3000, 6000 }));
}

// Two screens side by side: the left one 1280×1024, the right one 1920×1080.
const QRect kLeftScreen(0, 0, 1280, 1024);
const QRect kRightScreen(1280, 0, 1920, 1080);

// A window centred over its owner on the screen that holds the owner, as the
// windows open.
QPoint centredOver(const QRect& owner, const QSize& outer)
{
    const QRect area = screenAreaHolding({ kLeftScreen, kRightScreen }, owner.center());
    return windowKeptWithin(windowCentred(owner, outer), outer, area);
}

TEST(WindowCentred, KeptWithinTheScreenOfItsOwner)
{
    struct Case {
        const char* what;
        QRect owner;
        QSize outer;
        QPoint expected;
    };
    // The main window is 561×90 with its frame; the settings window 521×360.
    const QSize settings(521, 360);
    for (const Case& c : {
             Case { "owner at the top left", { 0, 0, 561, 90 }, settings, { 20, 0 } },
             Case { "owner at the top right", { 719, 0, 561, 90 }, settings, { 739, 0 } },
             Case { "owner at the bottom left", { 0, 934, 561, 90 }, settings, { 20, 664 } },
             Case { "owner at the bottom right", { 719, 934, 561, 90 }, settings, { 739, 664 } },
             Case { "owner in the middle", { 360, 467, 561, 90 }, settings, { 380, 332 } },
             Case { "window larger than the screen", { 360, 467, 561, 90 }, { 1400, 1100 }, { 0, 0 } },
             Case { "window as large as the screen", { 0, 934, 561, 90 }, { 1280, 1024 }, { 0, 0 } },
             Case { "owner at the top left of the right screen", { 1290, 10, 561, 90 }, settings, { 1310, 0 } },
             Case { "owner mostly on the right screen", { 1200, 500, 561, 90 }, settings, { 1280, 365 } },
             Case { "owner past the bottom of the left screen", { 900, 990, 561, 90 }, settings, { 759, 664 } },
             Case { "window larger than the right screen", { 2000, 0, 561, 90 }, { 2000, 1200 }, { 1280, 0 } },
             Case { "owner off every screen", { -3000, 100, 561, 90 }, settings, { 0, 0 } },
         })
        EXPECT_EQ(centredOver(c.owner, c.outer), c.expected) << c.what;
}

TEST(WindowCentred, OnTheScreenAndTheNearestScreen)
{
    EXPECT_EQ(windowCentred(kLeftScreen, QSize(400, 300)), QPoint(440, 362));
    EXPECT_EQ(windowCentred(kRightScreen, QSize(400, 300)), QPoint(2040, 390));
    // Centred over an owner off to the left of the left screen, the window
    // moves onto it; below the right screen, onto that one.
    EXPECT_EQ(screenAreaHolding({ kLeftScreen, kRightScreen }, { -50, 500 }), kLeftScreen);
    EXPECT_EQ(screenAreaHolding({ kLeftScreen, kRightScreen }, { 2000, 1500 }), kRightScreen);
    EXPECT_EQ(screenAreaHolding({ kLeftScreen, kRightScreen }, { 1279, 5 }), kLeftScreen);
    EXPECT_EQ(screenAreaHolding({}, { 10, 10 }), QRect());
}

TEST(WindowBeside, LeavesItsOwnerInSight)
{
    struct Case {
        const char* what;
        QRect owner;
        QPoint expected;
    };
    // A message 200×100 about a window 280×200.
    const QSize message(200, 100);
    for (const Case& c : {
             Case { "room below", { 500, 412, 280, 200 }, { 540, 612 } },
             Case { "no room below", { 500, 824, 280, 200 }, { 540, 724 } },
             Case { "owner at the top left", { 0, 0, 280, 200 }, { 40, 200 } },
             Case { "owner at the bottom right", { 1000, 824, 280, 200 }, { 1040, 724 } },
             Case { "owner reaching past the left edge", { -150, 300, 280, 200 }, { 0, 500 } },
             Case { "room neither below nor above", { 0, 0, 1280, 1024 }, { 540, 462 } },
         })
        EXPECT_EQ(windowBeside(c.owner, message, kLeftScreen), c.expected) << c.what;
    // Beside an owner on the right screen, within that screen.
    EXPECT_EQ(windowBeside({ 3000, 100, 280, 200 }, message, kRightScreen), QPoint(3000, 300));
}

} // namespace
