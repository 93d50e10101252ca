/*
 * Checks that dateTimeText fills a pattern's codes from a fixed moment while leaving the other
 * characters alone. It also checks that Date_Text and Time_Text, which read the clock, give text
 * of the pattern's shape.
 */
#include "common/DateText.h"

#include "support/TestServices.h"

#include <QRegularExpression>

namespace {

TEST(DateTimeText, PatternsInUse)
{
    // Every field here is below ten, so each case shows a two-digit pad: 9:05:04 on 7 March gives
    // 09, 05, 04 and 07.
    const QDateTime moment(QDate(2024, 3, 7), QTime(9, 5, 4));
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        { "yyyy/mm/dd", "2024/03/07" },
        { "yyyy_mm_dd", "2024_03_07" },
        { "YYYY_MMDD", "2024_0307" },
        { "YYYY", "2024" },
        { "HH:MM:SS", "09:05:04" },
        { "hhmmss", "090504" },
        { "yyyy/mm/dd HH:MM:SS", "2024/03/07 09:05:04" },
        { "ss mm", "04 03" }, // mm is minutes only after an hour code
        { "作成 yyyy年mm月dd日", "作成 2024年03月07日" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(dateTimeText(QString::fromUtf8(c.pattern), moment), QString::fromUtf8(c.text));
    }
}

TEST(DateTimeText, TodayAndNowFollowThePattern)
{
    // The current date can't be known ahead, so only the shape is checked: four digits, a slash,
    // two digits, a slash, two digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d$"))
                    .match(Date_Text(QStringLiteral("yyyy/mm/dd")))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(Time_Text(QStringLiteral("HH:MM:SS")))
                    .hasMatch());
}

} // namespace
