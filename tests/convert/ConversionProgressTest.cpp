/*
 * Tests GsPageMessages, which finds lines of the form "Page N" in output arriving in arbitrary
 * pieces. It also tests ConversionProgress, which feeds run output to it, reports the count to a
 * callback, and opens a progress window on a ScriptedUi only once kShowAfterMs has passed on an
 * injected clock. A cancel in that window turns into stopRequested.
 */
#include "convert/ConversionProgress.h"

#include "convert/GsPageMessages.h"
#include "platform/testing/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// One row: the pieces fed in order, the page count expected afterwards, and the non-page output
// expected to be kept.
struct PiecesCase {
    const char* name;
    QList<QByteArray> pieces;
    int pages;
    QByteArray other;
};

} // namespace

TEST(GsPageMessages, CountsThePagesOfEveryLineHoweverCutAndKeepsTheRest)
{
    // A line counts only if it is exactly "Page " and a positive number, so "Page 0", "Page -1",
    // leading blanks, lowercase and too many digits do not; \r before \n is dropped and the
    // highest number wins. Pieces join before parsing, so "Page 1" then "2\n" gives 12. An
    // unfinished last line stays in the other output, and text before "Page 9" on the same line
    // makes that line noise.
    const QList<PiecesCase> cases = {
        { "nothing", {}, 0, "" },
        { "whole lines", { "Page 1\nPage 2\n" }, 2, "" },
        { "cut in the word", { "Pa", "ge 1\nPag", "e 2\n" }, 2, "" },
        { "cut in the number", { "Page 1", "2\n" }, 12, "" },
        { "last line unfinished", { "Page 3\nPage 4" }, 3, "Page 4" },
        { "carriage return", { "Page 5\r\n" }, 5, "" },
        { "noise between", { "Loading font Helvetica\nPage 1\n   **** Warning: x\nPage 2\n" }, 2,
            "Loading font Helvetica\n   **** Warning: x\n" },
        { "not page messages",
            { "Page\nPage \nPage x\nPage 1a\n Page 1\npage 1\nPage -1\nPage 0\nPage 99999999999\nPages 7\n" }, 0,
            "Page\nPage \nPage x\nPage 1a\n Page 1\npage 1\nPage -1\nPage 0\nPage 99999999999\nPages 7\n" },
        { "the highest counts", { "Page 7\nPage 3\n" }, 7, "" },
        { "a long line ending like one", { QByteArray(40, 'x'), "Page 9\n", "Page 2\n" }, 2,
            QByteArray(40, 'x') + "Page 9\n" },
        { "error words", { "Page 1\nError: /undefined in nosuchoperator\n" }, 1,
            "Error: /undefined in nosuchoperator\n" },
    };
    for (const PiecesCase& row : cases) {
        SCOPED_TRACE(row.name);
        GsPageMessages messages;
        for (const QByteArray& piece : row.pieces)
            messages.feed(piece);
        EXPECT_EQ(messages.pages(), row.pages);
        EXPECT_EQ(messages.otherOutput(), row.other);
    }
}

namespace {

class ConversionProgressTest : public ::testing::Test {
protected:
    ConversionProgress::Clock clock()
    {
        // Reads now at each call, so tests move time by changing now.
        return [this] { return now; };
    }

    qint64 now = 5000;
    ScriptedUi ui;
    QList<int> counts;
};

} // namespace

TEST_F(ConversionProgressTest, AQuickRunShowsNothingButPassesItsPagesOn)
{
    {
        ConversionProgress progress(
            &ui, QStringLiteral("R3817"), [this](int pages) { counts << pages; }, clock());
        // The callback gets one count per output call, here 2 for the two lines together.
        progress.output("Page 1\nPage 2\n");
        // One millisecond short of the delay, so no window opens.
        now += ConversionProgress::kShowAfterMs - 1;
        progress.tick();
        progress.output("Page 3\n");
        EXPECT_FALSE(progress.stopRequested());
    }
    EXPECT_TRUE(ui.progressTexts.isEmpty());
    EXPECT_EQ(counts, (QList<int> { 2, 3 }));
}

TEST_F(ConversionProgressTest, TheWindowComesAfterTheDelayWithACountThatGrowsAndGoesWithTheRun)
{
    {
        ConversionProgress progress(&ui, QStringLiteral("R3817"), {}, clock());
        // At the start, the first tick shows nothing.
        progress.tick();
        now += ConversionProgress::kShowAfterMs;
        progress.tick();
        EXPECT_EQ(ui.progressTexts, QStringList { ConversionProgress::Text(0) });
        progress.output("Page 1\nPa");
        // A tick without new pages adds no text, and the unfinished "Pa" is not counted yet.
        progress.tick();
        progress.output("ge 2\nLoading font\n");
        progress.output("Loading more\n");
        EXPECT_EQ(ui.progressTexts,
            (QStringList { ConversionProgress::Text(0), ConversionProgress::Text(1), ConversionProgress::Text(2) }));
        EXPECT_EQ(ui.progressTitle, QStringLiteral("R3817"));
        EXPECT_TRUE(ui.progressOpen);
    }
    // Destroying the progress closes its window.
    EXPECT_FALSE(ui.progressOpen);
    EXPECT_EQ(ConversionProgress::Text(400), QStringLiteral("変換中… 400 ページ完了"));
}

TEST_F(ConversionProgressTest, CancelInTheWindowAsksTheRunToStop)
{
    ui.cancelAfterProgress = 1;
    ConversionProgress progress(&ui, QStringLiteral("R3817"), {}, clock());
    progress.output("Page 1\n");
    EXPECT_FALSE(progress.stopRequested()) << "nothing to press before the window is shown";
    now += ConversionProgress::kShowAfterMs;
    progress.tick();
    // The scripted cancel takes effect only once tick has shown the window.
    EXPECT_TRUE(progress.stopRequested());
}

TEST_F(ConversionProgressTest, WithoutAUiNothingIsShownAndTheCountStillGoesOn)
{
    ConversionProgress progress(
        nullptr, QStringLiteral("R3817"), [this](int pages) { counts << pages; }, clock());
    now += 10 * ConversionProgress::kShowAfterMs;
    progress.tick();
    progress.output("Page 1\n");
    EXPECT_FALSE(progress.stopRequested());
    EXPECT_EQ(counts, QList<int> { 1 });
}
