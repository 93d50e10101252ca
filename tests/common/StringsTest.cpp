/*
 * Checks the string, list, number, address and version helpers, along with Msg_Box and Clip_Get,
 * which are reached through the services object. Most checks are tables of inputs and expected
 * results, with SCOPED_TRACE naming the input that fails. The split helpers fill a caller's list
 * and count, and what they return depends on whether that list arrives empty or prepared. With no
 * user interface, a message box answers with the choice that stops, and the clipboard reads as
 * empty.
 */
#include "common/Strings.h"

#include "common/MsgBox.h"
#include "common/Versions.h"
#include "support/TestServices.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace {

// Builds a one-character string of U+0000 so NULs can be placed between literals.
QString nul()
{
    return QString(QChar(u'\0'));
}

TEST(StrReplace, CompareModeDecidesLetterCase)
{
    QString exact = QStringLiteral("aXbxc");
    int changed = 0;
    // Compare mode 1 matches the exact case. The text is changed in place and also returned, and
    // the flag is set on a hit.
    EXPECT_EQ(Str_Replace(exact, QStringLiteral("x"), QStringLiteral("-"), &changed, 1), QStringLiteral("aXb-c"));
    EXPECT_EQ(exact, QStringLiteral("aXb-c"));
    EXPECT_EQ(changed, 1);

    QString anyCase = QStringLiteral("aXbxc");
    EXPECT_EQ(Str_Replace(anyCase, QStringLiteral("x"), QStringLiteral("-"), nullptr, 0), QStringLiteral("a-b-c"));
}

TEST(StrReplace, NeitherOverlapsNorSearchesTheReplacement)
{
    QString text = QStringLiteral("aaa");
    // The search runs left to right without overlaps: "aaa" gives b for the first two letters and
    // keeps the last a.
    EXPECT_EQ(Str_Replace(text, QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
    text = QStringLiteral("a.a");
    // Inserted text is not searched again, so each a is doubled only once.
    EXPECT_EQ(Str_Replace(text, QStringLiteral("a"), QStringLiteral("aa")), QStringLiteral("aa.aa"));
}

TEST(StrReplace, WithoutHitKeepsTextAndDoesNotResetTheFlag)
{
    QString text = QStringLiteral("abc");
    // The flag is only ever set, never cleared, so a caller can collect hits over several calls.
    int changed = 1;
    EXPECT_EQ(Str_Replace(text, QStringLiteral("z"), QStringLiteral("-"), &changed), QStringLiteral("abc"));
    EXPECT_EQ(changed, 1);
    changed = 0;
    QString empty;
    EXPECT_EQ(Str_Replace(empty, QStringLiteral("z"), QStringLiteral("-"), &changed), QString());
    EXPECT_EQ(changed, 0);
}

TEST(StrBetween, CasesOfMarkersAndEndPosition)
{
    struct Case {
        const char* text;
        const char* start;
        const char* end;
        int startPos;
        const char* result;
        int endPos; // 99: left unchanged
    };
    // Markers match in any case, and positions count from 1. endPos is where the end marker
    // starts: in "x OK=42; y" the ; is the eighth character. A failed search leaves endPos as it
    // was.
    const Case cases[] = {
        { "<html><BODY>hello</body>", "<body>", "</BODY>", 1, "hello", 18 },
        { "x OK=42; y", "OK=", ";", 1, "42", 8 },
        { "a=1;a=2;", "a=", ";", 3, "2", 8 },
        { "abc;def", "", ";", 5, "abc", 4 },
        { "abcOK=rest", "OK=", "", 1, "rest", 8 },
        { "abc", "OK=", ";", 1, "", 99 }, // no start marker
        { "a=1;", "a=", ";", 2, "", 99 }, // start marker only before the start position
        { "abcOK=rest", "OK=", ";", 1, "", 4 }, // no end marker: the start marker's position
        { "xOK=;", "OK=", ";", 1, "", 99 }, // nothing between
        { "", "", "", 1, "", 99 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 99 marks an endPos the call left untouched.
        int endPos = 99;
        EXPECT_EQ(Str_Between(QString::fromUtf8(c.text), QString::fromUtf8(c.start), QString::fromUtf8(c.end),
                      c.startPos, endPos),
            QString::fromUtf8(c.result));
        EXPECT_EQ(endPos, c.endPos);
    }
}

TEST(StrSplit2, PiecesCountAndListSize)
{
    struct Case {
        QString text;
        QString separator;
        int countIn;
        QStringList list;
        int count;
    };
    const QString slash = QStringLiteral("/");
    const QString crlf = QStringLiteral("\r\n");
    // The list is replaced by the pieces, keeping empty ones. The count leaves out one trailing
    // empty piece: "a/b/" gives three pieces but a count of 2. The match is case-sensitive.
    const Case cases[] = {
        { QStringLiteral("a/b"), slash, 0, { "a", "b" }, 2 }, { QStringLiteral("a//b"), slash, 0, { "a", "", "b" }, 3 },
        { QStringLiteral("/a"), slash, 0, { "", "a" }, 2 }, { QStringLiteral("a/b/"), slash, 0, { "a", "b", "" }, 2 },
        { slash, slash, 0, { "" }, 0 }, { QString(), slash, 0, { "" }, 1 },
        { QStringLiteral("abc"), slash, 0, { "abc" }, 1 },
        { QStringLiteral("aXb"), QStringLiteral("x"), 0, { "aXb" }, 1 }, // only in another case
        { QStringLiteral("one\r\ntwo\r\n"), crlf, 0, { "one", "two", "" }, 2 },
        { QStringLiteral("aaa"), QStringLiteral("aa"), 0, { "", "a", "" }, 2 }, // sized by overlapping hits
        { QStringLiteral("a/b"), slash, 4, { "a", "b", "", "" }, 2 }, // the count only sizes the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at " + c.separator.toStdString());
        QStringList list { QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("old"),
            QStringLiteral("old") };
        int count = c.countIn;
        Str_Split2(list, count, c.text, c.separator);
        EXPECT_EQ(list, c.list);
        EXPECT_EQ(count, c.count);
    }
}

TEST(StrSplitChars, CharacterModeCollapsesBlanksInAPreparedList)
{
    // A prepared list keeps its size. The fields come first, the rest are cleared, and runs of
    // blanks count as one separator.
    QStringList list(10, QStringLiteral("old"));
    int count = 10;
    Str_SplitChars(list, count, QStringLiteral("  copy   a.txt    b.txt  "), QStringLiteral(" "));
    EXPECT_EQ(count, 3);
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.mid(0, 4), (QStringList { "copy", "a.txt", "b.txt", "" }));
    EXPECT_EQ(list.mid(3).join(QString()), QString());
}

TEST(StrSplitChars, CharacterModeFieldsGrowTheList)
{
    struct Case {
        QString text;
        QString separators;
        QStringList fields;
    };
    // Here each character of the separator text splits on its own. Only its first ten characters
    // are used, so the comma in "abcdefghij," is the eleventh and is ignored.
    const Case cases[] = {
        { QStringLiteral("a , b;;c,"), QStringLiteral(",;"), { "a", "b", "", "c" } }, // final separator adds none
        { QStringLiteral("one\r\ntwo\r\n"), QStringLiteral("\r\n"), { "one", "two" } },
        { QStringLiteral("x\ry"), QStringLiteral("\r\n"), { "x\ry" } }, // CR LF read as LF only
        { QStringLiteral("1,2"), QStringLiteral("abcdefghij,"), { "1,2" } }, // ten separators at most
        { QStringLiteral("   "), QStringLiteral(","), { "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList list { QStringLiteral("old") };
        int count = 1;
        Str_SplitChars(list, count, c.text, c.separators);
        EXPECT_EQ(list, c.fields);
        EXPECT_EQ(count, c.fields.size());
    }
}

TEST(StrSplitChars, WholeSeparatorMode)
{
    // A count of 0 counts the final empty element too.
    QStringList lines;
    // An empty list makes the whole "\r\n" the separator, unlike the character mode above.
    int count = 0;
    Str_SplitChars(lines, count, QStringLiteral("line 1\r\nline 2\r\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(lines, (QStringList { "line 1", "line 2", "" }));
    EXPECT_EQ(count, 3);

    // An empty list with a count keeps Str_Split2's count.
    QStringList empty;
    count = 3;
    Str_SplitChars(empty, count, QStringLiteral("a, b"), QStringLiteral(", "));
    EXPECT_EQ(empty, (QStringList { "a", "b", "" }));
    EXPECT_EQ(count, 2);
}

TEST(StrFieldCount, CountsSeparatorCharacters)
{
    struct Case {
        const char* text;
        const char* separators;
        int fields;
    };
    // Text that is empty or all blanks has no fields. "a;;" has three, and a blank separator
    // collapses runs, so " a   b " has two.
    const Case cases[] = {
        { "a;b;c", ";", 3 },
        { "", ";", 0 },
        { "   ", ";", 0 },
        { "a;;", ";", 3 },
        { " a   b ", " ", 2 },
        { "a,b;c", ";,", 3 },
        { "1,2", "abcdefghij,", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Str_FieldCount(QString::fromUtf8(c.text), QString::fromUtf8(c.separators)), c.fields);
    }
}

TEST(StrCutNull, RemovesNulsAndOuterBlanksOnly)
{
    // NULs are removed wherever they are, then blanks at both ends. Inner blanks and tabs stay.
    const QString text = QStringLiteral("  ab") + nul() + QStringLiteral(" c ") + nul() + nul() + QStringLiteral(" ");
    EXPECT_EQ(Str_CutNull(text), QStringLiteral("ab c"));
    EXPECT_EQ(Str_CutNull(QStringLiteral("\tx\t")), QStringLiteral("\tx\t"));
}

TEST(StrByteLen, CountsCodePage932Bytes)
{
    // Full-width characters take two bytes and half-width katakana one, so "変換.pdf" is 2+2+4 = 8.
    EXPECT_EQ(Str_ByteLen(QString()), 0);
    EXPECT_EQ(Str_ByteLen(QStringLiteral("abc")), 3);
    EXPECT_EQ(Str_ByteLen(QStringLiteral("変換.pdf")), 8);
    EXPECT_EQ(Str_ByteLen(QStringLiteral("ｶﾅ")), 2);
}

TEST(Lists, EmptyListIsToldApartFromOneEmptyElement)
{
    // Ary_Max gives the last index, so an empty list is -1 and one empty element is 0.
    EXPECT_EQ(Ary_Max(QStringList()), -1);
    EXPECT_EQ(Ary_Max(QStringList { QString() }), 0);

    QStringList list { QStringLiteral("a"), QStringLiteral("b") };
    // Clearing to 3 leaves four empty elements, indices 0 to 3, and -1 leaves none.
    Ary_Clear(list, 3);
    EXPECT_EQ(list, QStringList(4));
    Ary_Clear(list, -1);
    EXPECT_TRUE(list.isEmpty());
}

TEST(NumText, RoundsAndGroups)
{
    struct Case {
        double number;
        const char* text;
    };
    // Halves round away from zero (2.5 gives 3, -2.5 gives -3), and the digits are grouped by
    // three with commas.
    const Case cases[] = {
        { 0, "0" },
        { 0.4, "0" },
        { 999, "999" },
        { 1000, "1,000" },
        { 123456, "123,456" },
        { 1234567.6, "1,234,568" },
        { -1234, "-1,234" },
        { 2.5, "3" },
        { -2.5, "-3" },
        { 1e12, "1,000,000,000,000" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Num_Text(c.number), QString::fromUtf8(c.text));
    }
}

TEST(NumTextRight, GroupsAndRightAligns)
{
    struct Case {
        const char* digits;
        int width;
        const char* text;
    };
    // "12345" groups to the six characters "12,345", and four blanks pad it to ten. A result wider
    // than the width is not cut, and thirteen digits give an empty text.
    const Case cases[] = {
        { "12345", 10, "    12,345" },
        { "-123", 10, "     - 123" },
        { " 123 ", 5, "  123" },
        { "1234", 3, "  1,234" }, // never cut to the width
        { "123456789012", 10, "123,456,789,012" },
        { "1234567890123", 10, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(Num_Text_Right(QString::fromUtf8(c.digits), c.width), QString::fromUtf8(c.text));
    }
}

TEST(UrlMake, AddsSchemeUnlessTheAddressStartsWithHttp)
{
    EXPECT_EQ(Url_Make(QStringLiteral("www.example.jp/board")), QStringLiteral("https://www.example.jp/board"));
    EXPECT_EQ(Url_Make(QStringLiteral("http://example.jp")), QStringLiteral("http://example.jp"));
    EXPECT_EQ(Url_Make(QStringLiteral("HTTPS://example.jp")), QStringLiteral("HTTPS://example.jp"));
    EXPECT_EQ(Url_Make(QStringLiteral("Http://example.jp")), QStringLiteral("Http://example.jp"));
    EXPECT_EQ(Url_Make(QStringLiteral("ftp://example.jp")), QStringLiteral("https://ftp://example.jp"));
}

using MsgBoxTest = TestServices;

TEST_F(MsgBoxTest, ShowsThroughTheUiAndAnswersItsButton)
{
    ui.answers = { Ui::Yes, Ui::No };
    // Answers are used in order, one per box.
    EXPECT_EQ(Msg_Box(services, QStringLiteral("上書きしますか？"), Ui::YesNo, QStringLiteral("確認")), Ui::Yes);
    EXPECT_EQ(Msg_Box(services, QStringLiteral("上書きしますか？"), Ui::YesNo, QStringLiteral("確認")), Ui::No);
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("message"));
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("上書きしますか？"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
    EXPECT_EQ(ui.shown[0].buttons, Ui::YesNo);
}

TEST(MsgBox, WithoutUiAnswersWhatStops)
{
    // Services with nothing set answer No, Cancel or Ok according to the buttons asked for.
    const Services bare {};
    EXPECT_EQ(Msg_Box(bare, QStringLiteral("q"), Ui::YesNo, QStringLiteral("確認")), Ui::No);
    EXPECT_EQ(Msg_Box(bare, QStringLiteral("q"), Ui::YesNoCancel, QStringLiteral("確認")), Ui::Cancel);
    EXPECT_EQ(Msg_Box(bare, QStringLiteral("q"), Ui::OkOnly, QStringLiteral("確認")), Ui::Ok);
}

TEST_F(MsgBoxTest, ClipGetReadsTheDesktopClipboard)
{
    desktop.clipboard = QStringLiteral("J6420|報告.pdf");
    EXPECT_EQ(Clip_Get(services), QStringLiteral("J6420|報告.pdf"));

    const Services bare {};
    EXPECT_EQ(Clip_Get(bare), QString());
}

TEST(Versions, HaveTheirDottedForms)
{
    // The version must equal the compile-time R3817_VERSION and be three dotted numbers.
    EXPECT_EQ(App_Version(), QStringLiteral(R3817_VERSION));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(App_Version()).hasMatch());

    // The platform is 2, and the version text is "2." followed by numbers the kernel version
    // starts with.
    EXPECT_EQ(Os_Platform(), 2);
    const QString os = Os_Version();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2\\.\\d+\\.\\d+\\.\\d+$")).match(os).hasMatch())
        << os.toStdString();
    EXPECT_TRUE(QSysInfo::kernelVersion().startsWith(os.mid(2)));
}

TEST(Versions, OrderReleasesByTheirNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        { "1.10", "1.9", 1 },
        { "1.9.9", "1.10.0", -1 },
        { "2.0.0", "10.0.0", -1 },
        { "1.2", "1.2.0", 0 },
        { "1.02", "1.2", 0 },
        { "1.2.1", "1.2", 1 },
        { "0.9", "1", -1 },
    };
    for (const Case& c : cases) {
        const int order = versionCompare(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Only the sign of the comparison is checked, whatever its size.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " against " << c.b;
    }

    // A valid version is ASCII digits split by single dots, with at most eight parts of at most
    // nine digits each. Ten digits ("1234567890") or nine parts fail.
    for (const char* valid : { "1", "1.0.0", "123456789.0.10", "1.2.3.4.5.6.7.8" })
        EXPECT_TRUE(versionValid(QString::fromLatin1(valid))) << valid;
    for (const QString& invalid : { QString(), QStringLiteral("1."), QStringLiteral(".1"), QStringLiteral("1..2"),
             QStringLiteral("1.2-rc1"), QStringLiteral("v1.2"), QStringLiteral("1.2\n"), QStringLiteral(" 1.2"),
             QStringLiteral("１.２"), QStringLiteral("1234567890.0"), QStringLiteral("1.2.3.4.5.6.7.8.9") })
        EXPECT_FALSE(versionValid(invalid)) << invalid.toStdString();
}

} // namespace
