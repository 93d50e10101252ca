/*
 * Tests mailArg and mailArgParse, which build and split the mail program's argument of seven
 * fields joined by "/". Parsing takes the six fields after the file from the end, so a file path
 * holding slashes stays whole. A string with too few fields parses to nothing.
 */
#include "delivery/MailArg.h"

#include "support/TestServices.h"

namespace {

TEST(MailArg, SevenFieldsJoinedBySlashes)
{
    const QString windowsForm = QStringLiteral("C:\\out\\a.PDF//a.PDF/a.PDF/TRUE//");
    EXPECT_EQ(mailArg({ QStringLiteral("C:\\out\\a.PDF"), QString(), QStringLiteral("a.PDF"), QStringLiteral("a.PDF"),
                  QStringLiteral("TRUE"), QString(), QString() }),
        windowsForm);

    const std::optional<MailArgFields> fields = mailArgParse(windowsForm);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->file, QStringLiteral("C:\\out\\a.PDF"));
    EXPECT_EQ(fields->recipient, QString());
    EXPECT_EQ(fields->name, QStringLiteral("a.PDF"));
}

TEST(MailArg, AFilePathHoldingSlashes)
{
    // The path's own slashes stay in the file field, and mailArg rebuilds the same string.
    const std::optional<MailArgFields> fields
        = mailArgParse(QStringLiteral("/home/taro/out/a b.PDF/hanako@example.jp/a b.PDF/a b.PDF/TRUE//"));
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->file, QStringLiteral("/home/taro/out/a b.PDF"));
    EXPECT_EQ(fields->recipient, QStringLiteral("hanako@example.jp"));
    EXPECT_EQ(fields->name, QStringLiteral("a b.PDF"));
    EXPECT_EQ(fields->name2, QStringLiteral("a b.PDF"));
    EXPECT_EQ(fields->flag, QStringLiteral("TRUE"));
    EXPECT_EQ(mailArg(*fields), QStringLiteral("/home/taro/out/a b.PDF/hanako@example.jp/a b.PDF/a b.PDF/TRUE//"));

    // Only six fields are present here, so parsing fails.
    EXPECT_FALSE(mailArgParse(QStringLiteral("a.PDF//a.PDF/a.PDF/TRUE/")));
}

} // namespace
