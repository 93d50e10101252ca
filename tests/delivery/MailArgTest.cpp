#include "delivery/MailArg.h"

#include "support/TestServices.h"

namespace {

TEST(MailArg, SevenFieldsJoinedBySlashes)
{
    const QString windowsForm = QStringLiteral("C:\\out\\a.PDF//a.PDF/a.PDF/TRUE//");
    EXPECT_EQ(Mail_Arg({ QStringLiteral("C:\\out\\a.PDF"), QString(), QStringLiteral("a.PDF"), QStringLiteral("a.PDF"),
                  QStringLiteral("TRUE"), QString(), QString() }),
        windowsForm);

    const std::optional<MailArgFields> fields = Mail_Arg_Parse(windowsForm);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->file, QStringLiteral("C:\\out\\a.PDF"));
    EXPECT_EQ(fields->recipient, QString());
    EXPECT_EQ(fields->name, QStringLiteral("a.PDF"));
}

TEST(MailArg, AFilePathHoldingSlashes)
{
    const std::optional<MailArgFields> fields
        = Mail_Arg_Parse(QStringLiteral("/home/taro/out/a b.PDF/hanako@example.jp/a b.PDF/a b.PDF/TRUE//"));
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->file, QStringLiteral("/home/taro/out/a b.PDF"));
    EXPECT_EQ(fields->recipient, QStringLiteral("hanako@example.jp"));
    EXPECT_EQ(fields->name, QStringLiteral("a b.PDF"));
    EXPECT_EQ(fields->name2, QStringLiteral("a b.PDF"));
    EXPECT_EQ(fields->flag, QStringLiteral("TRUE"));
    EXPECT_EQ(Mail_Arg(*fields), QStringLiteral("/home/taro/out/a b.PDF/hanako@example.jp/a b.PDF/a b.PDF/TRUE//"));

    EXPECT_FALSE(Mail_Arg_Parse(QStringLiteral("a.PDF//a.PDF/a.PDF/TRUE/")));
}

} // namespace
