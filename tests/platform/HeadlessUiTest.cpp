/*
 * Checks that HeadlessUi writes each box to its stdio stream as "title: text" on its own line, and
 * answers each question with the choice that stops: No, Cancel, Ok, and Abort for an error.
 */
#include "platform/HeadlessUi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string contents(std::FILE* file)
{
    // The writes leave the position at the end, so reading has to start over from the beginning.
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

} // namespace

TEST(HeadlessUi, WritesTitleAndTextAndTakesTheAnswerThatStops)
{
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    HeadlessUi ui(out);
    EXPECT_EQ(ui.messageBox(QStringLiteral("続けますか"), Ui::YesNo, QStringLiteral("確認")), Ui::No);
    EXPECT_EQ(ui.messageBox(QStringLiteral("q"), Ui::YesNoCancel, QStringLiteral("確認")), Ui::Cancel);
    EXPECT_EQ(ui.messageBox(QStringLiteral("n"), Ui::OkOnly, QStringLiteral("確認")), Ui::Ok);
    // The expected text shows the CR LF becoming one newline and the title's trailing space
    // dropped.
    EXPECT_EQ(ui.errorBox(QStringLiteral("a\r\nb"), QStringLiteral("ＱＸｴﾗｰ ")), Ui::Abort);
    ui.notice(QStringLiteral("保存しました"), QStringLiteral("確認"), 5, true);
    EXPECT_EQ(contents(out), "確認: 続けますか\n確認: q\n確認: n\nＱＸｴﾗｰ: a\nb\n確認: 保存しました\n");
    std::fclose(out);
}
