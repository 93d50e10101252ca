#include "common/WindowPlacement.h"

#include "support/TestRuntime.h"

namespace {

using WindowPlacementTest = TestRuntime;

TEST_F(WindowPlacementTest, FileNames)
{
    folders.user = path(QStringLiteral("USERS/taro/"));
    EXPECT_EQ(Window_Placement_Path(QString()), path(QStringLiteral("USERS/taro/R3817.win")));
    EXPECT_EQ(Window_Placement_Path(QStringLiteral("R3817_pop_txt.sav")), path(QStringLiteral("R3817_pop_txt.sav")));
    EXPECT_EQ(Window_Placement_Path(QStringLiteral("/tmp/places/main.win")), QStringLiteral("/tmp/places/main.win"));
}

TEST_F(WindowPlacementTest, WritesFourLinesInTwips)
{
    const QString file = path(QStringLiteral("USERS/taro/R3817.win"));
    ASSERT_EQ(Window_Placement_Write(file, { 1500, 3000, 4500, 6000 }), 0);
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
        EXPECT_EQ(Window_Placement_Clamp(c.saved, 11520, 3000), c.expected) << c.saved;
}

TEST(WindowPlacementApply, PlaceAlwaysSizeOnlyWhenSizable)
{
    const TwipRect window { 900, 900, 3000, 6000 };
    const QStringList lines
        = { QStringLiteral("20000"), QStringLiteral("150"), QStringLiteral("4500"), QStringLiteral("9000") };

    // The place is clamped against the size from before the saved size applies.
    EXPECT_EQ(Window_Placement_Apply(lines, window, 11520, 15360, true), (TwipRect { 8520, 200, 4500, 9000 }));
    EXPECT_EQ(Window_Placement_Apply(lines, window, 11520, 15360, false), (TwipRect { 8520, 200, 3000, 6000 }));
}

TEST(WindowPlacementApply, ShortBadAndSmallLines)
{
    const TwipRect window { 900, 900, 3000, 6000 };
    EXPECT_EQ(Window_Placement_Apply({}, window, 11520, 15360, true), window);
    EXPECT_EQ(Window_Placement_Apply({ QStringLiteral("1200") }, window, 11520, 15360, true),
        (TwipRect { 1200, 900, 3000, 6000 }));
    // Text that is no number reads as 0; sizes of 200 or less are left alone.
    EXPECT_EQ(Window_Placement_Apply({ QStringLiteral("top"), QStringLiteral("1200"), QStringLiteral("200"),
                                         QStringLiteral("x"), QStringLiteral("99") },
                  window, 11520, 15360, true),
        (TwipRect { 200, 1200, 3000, 6000 }));
}

} // namespace
