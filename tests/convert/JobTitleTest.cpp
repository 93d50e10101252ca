/*
 * Tests how a PostScript %%Title value becomes a file name: reading the raw value after the
 * comment, undoing octal and hexadecimal string escapes, choosing between UTF-8 and code page 932,
 * and cleaning the text into something a file name can hold. A parameterized table traces whole
 * titles through Title_To_Name with a default Services, while smaller tests pin each step's edge
 * cases and the 210-character cut. Bad octal escapes are reported through the UI, so those tests
 * use the TestServices fixture to read what was shown.
 */
#include "convert/JobTitle.h"

#include "platform/CodePage932.h"
#include "support/TestServices.h"

namespace {

// --- titles -----------------------------------------------------------------

struct TitleCase {
    const char* what;
    // Printed with a failing case to tell the cases apart.
    QByteArray title; // as it stands after "%%Title:"
    QString name;
};

class TitleToName : public ::testing::TestWithParam<TitleCase> {
protected:
    // Default-constructed: these cases run without a recording UI.
    const Services services {};
};

TEST_P(TitleToName, DecodesAndCleans)
{
    EXPECT_EQ(Title_To_Name(services, GetParam().title), GetParam().name) << GetParam().what;
}

// Spaces become underscores and characters a name cannot hold become their full-width forms.
// Lower-case and UTF-16 hex is kept as its digits, since hex decoding accepts only upper-case
// digits and printable bytes. Octal 110 is 72, the byte H.
INSTANTIATE_TEST_SUITE_P(Titles, TitleToName,
    ::testing::Values(
        TitleCase { "literal string", "(Microsoft Word - report.doc)", QStringLiteral("Microsoft_Word_-_report.doc") },
        TitleCase { "doubled backslashes keep the last component", "(C:\\\\Documents\\\\plan.xls)",
            QStringLiteral("plan.xls") },
        TitleCase { "octal 110 is H", "(\\110ello)", QStringLiteral("Hello") },
        TitleCase { "octal below 16 keeps its digits", "(a\\007b)", QStringLiteral("a007b") },
        TitleCase { "escaped parentheses", "(a \\(copy\\).txt)", QStringLiteral("a_(copy).txt") },
        TitleCase { "hexadecimal Shift_JIS", "<82A082A2>", QStringLiteral("あい") },
        TitleCase { "lower-case hexadecimal stays undecoded", "<82a082a2>", QStringLiteral("82a082a2") },
        TitleCase { "UTF-16 hexadecimal stays undecoded", "<00480069>", QStringLiteral("00480069") },
        TitleCase { "octal-escaped UTF-8, as CUPS writes it", "(\\350\\246\\213\\347\\251\\215 \\346\\233\\270.pdf)",
            QStringLiteral("見積_書.pdf") },
        TitleCase { "raw UTF-8", "(日本語 メモ.txt)", QStringLiteral("日本語_メモ.txt") },
        TitleCase { "octal-escaped Shift_JIS", "(\\214\\251\\220\\317)", QStringLiteral("見積") },
        TitleCase { "raw Shift_JIS", "(" + Cp932::encode(QStringLiteral("請求書")) + ")", QStringLiteral("請求書") },
        TitleCase { "no string delimiters", "plan: draft?", QStringLiteral("plan：_draft？") },
        TitleCase { "characters a name cannot hold", "(a&b;c*d<e>f|g%h)", QStringLiteral("a＆b；c＊d＜e＞f｜g％h") },
        TitleCase { "line ends are dropped", "(memo)\r", QStringLiteral("memo") },
        TitleCase { "a NUL byte is dropped", QByteArray("(ab\0cd)", 7), QStringLiteral("abcd") },
        TitleCase { "control characters are dropped", "(a\tb\x7f\x1b)", QStringLiteral("ab") },
        TitleCase { "an octal-escaped control character is dropped", "(a\\033b\\177c)", QStringLiteral("abc") },
        TitleCase { "a leading dot is replaced", "(.hidden)", QStringLiteral("．hidden") },
        TitleCase { "inner dots stay", "(a.b.c)", QStringLiteral("a.b.c") },
        TitleCase { "leading dots of the last component", "(C:\\\\dir\\\\..profile)", QStringLiteral("．．profile") },
        TitleCase { "empty", "", QString() }));

TEST(TitleToNameLength, LongTitlesAreCutTo210Characters)
{
    const Services services {};
    // 300 characters inside the parentheses are cut to 210.
    EXPECT_EQ(Title_To_Name(services, "(" + QByteArray(300, 'a') + ")"), QString(210, u'a'));
    // Past 128 bytes the percent signs go before the cut.
    EXPECT_EQ(Title_To_Name(services, "(50%" + QByteArray(150, 'b') + ")"), QStringLiteral("50") + QString(150, u'b'));
    // A short title keeps its percent sign as a full-width one.
    EXPECT_EQ(Title_To_Name(services, "(50%)"), QStringLiteral("50％"));
}

TEST(PsTitleBytes, TakesTheCommentUpToTheLineEnd)
{
    // The keyword is matched whatever its case, and surrounding spaces and the CR are trimmed;
    // without a line end after the value nothing is returned.
    EXPECT_EQ(psTitleBytes("%!PS\r\n%%TITLE:  (Report) \r\n%%Pages: 1\n"), QByteArray("(Report)"));
    EXPECT_EQ(psTitleBytes("%!PS\n%%title:(a)\n"), QByteArray("(a)"));
    EXPECT_EQ(psTitleBytes("%!PS\n%%Pages: 1\n"), QByteArray());
    EXPECT_EQ(psTitleBytes("%!PS\n%%Title: (no line end)"), QByteArray());
}

TEST(StrConvFromHex, NeedsUpperCaseDigitsAndPrintableBytes)
{
    EXPECT_EQ(StrConv_FromHex("4142"), QByteArray("AB"));
    // Five digits make 2.5 bytes; the count rounds half to even, here down to 2, and the extra
    // digit is dropped.
    EXPECT_EQ(StrConv_FromHex("41424"), QByteArray("AB")); // 2.5 bytes round to 2
    // Seven digits make 3.5, rounded up to 4, which needs eight digits, so the text is returned
    // unchanged.
    EXPECT_EQ(StrConv_FromHex("4142434"), QByteArray("4142434")); // 3.5 round to 4: a digit is missing
    // 1F is a control byte, not printable, so the whole text stays undecoded.
    EXPECT_EQ(StrConv_FromHex("1F41"), QByteArray("1F41"));
    EXPECT_EQ(StrConv_FromHex("41G2"), QByteArray("41G2"));
}

TEST(TitleDecode, ValidUtf8WithMultiByteSequencesOnly)
{
    // Text counts as UTF-8 only when it is valid and holds a multi-byte sequence; plain ASCII
    // reads the same either way.
    EXPECT_EQ(titleDecode("\xe3\x81\x82"), QStringLiteral("あ"));
    EXPECT_EQ(titleDecode(Cp932::encode(QStringLiteral("あ"))), QStringLiteral("あ"));
    EXPECT_EQ(titleDecode("plain"), QStringLiteral("plain"));
    // Cut short, the UTF-8 sequence is not valid: read as code page 932.
    EXPECT_EQ(titleDecode("\x82\xa0\xe3\x81"), Cp932::decode("\x82\xa0\xe3\x81"));
}

TEST(TitleFileName, CaseModes)
{
    // Mode 1 upper-cases the extension, 0 lower-cases it and -1 keeps it.
    EXPECT_EQ(Title_File_Name(QStringLiteral("a b.Doc"), 1), QStringLiteral("a_b.DOC"));
    EXPECT_EQ(Title_File_Name(QStringLiteral("a b.Doc"), 0), QStringLiteral("a_b.doc"));
    EXPECT_EQ(Title_File_Name(QStringLiteral("a b.Doc"), -1), QStringLiteral("a_b.Doc"));
    // The quotes and the trailing backslash go and the last path component is kept.
    EXPECT_EQ(Title_File_Name(QStringLiteral("\"C:\\dir\\\""), -1), QStringLiteral("dir"));
}

TEST(TitleFileName, ALongTitleIsCutBetweenCharacters)
{
    // a plus 130 faces is 261 units; units 210 and 211 hold the 105th face, so a cut at 210 would
    // split it, and 209 units are kept.
    const QString face = QStringLiteral("\U0001F600"); // two UTF-16 units
    // 210 units would end inside the 105th face: the cut keeps 104.
    const QString name = Title_File_Name(u'a' + face.repeated(130), -1);
    EXPECT_EQ(name, u'a' + face.repeated(104));
    // On an even count the cut falls between two faces.
    EXPECT_EQ(Title_File_Name(QStringLiteral("ab") + face.repeated(130), -1).size(), 210);
}

class StrConvFromOct : public TestServices { };

TEST_F(StrConvFromOct, DecodesEscapes)
{
    EXPECT_EQ(StrConv_FromOct(services, "\\110\\151"), QByteArray("Hi"));
    // The 1 read before the 8 is below 16, so, as in the table, its digit stays as text.
    EXPECT_EQ(StrConv_FromOct(services, "\\180"), QByteArray("180")); // reading the value stops at 8: 1
    // The backslash goes and the n stays as a letter.
    EXPECT_EQ(StrConv_FromOct(services, "a\\n12"), QByteArray("an12")); // \n is not translated
    // A doubled backslash gives one.
    EXPECT_EQ(StrConv_FromOct(services, "\\\\x"), QByteArray("\\x"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(StrConvFromOct, BadGroupsAreReportedAndTheDecodedPartAnswered)
{
    struct Case {
        QByteArray text;
        QByteArray partial;
        int number;
    };
    // Each answer is the part decoded before the bad group: an 8 inside a group, \777 (511, more
    // than a byte holds) and a trailing backslash each give one error message with its number.
    for (const Case& c : { Case { "ab\\208cd", "ab", 13 }, Case { "ab\\777", "ab", 6 }, Case { "abc\\", "abc", 13 } }) {
        ui.shown.clear();
        EXPECT_EQ(StrConv_FromOct(services, c.text), c.partial) << c.text.constData();
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("error"));
        EXPECT_TRUE(ui.shown.at(0).text.contains(QStringLiteral("ERR_No = %1 / ").arg(c.number))) << c.text.constData();
        EXPECT_TRUE(ui.shown.at(0).text.contains(QStringLiteral("\r\nStrConv_FromOct$  - ")));
    }
}

} // namespace
