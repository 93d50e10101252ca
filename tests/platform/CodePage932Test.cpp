/*
 * Checks Cp932 encoding in both directions, how it marks what it cannot map, and which characters
 * it reports as unencodable; the last test checks DisplaySituation::read against DISPLAY and
 * QT_QPA_PLATFORM.
 */
#include "platform/CodePage932.h"
#include "platform/Display.h"

#include <gtest/gtest.h>

TEST(CodePage932, JapaneseRoundTripsThroughShiftJisBytes)
{
    const QString text = QStringLiteral("変換 ｶﾅ テスト\\~");
    const QByteArray bytes = Cp932::encode(text);
    EXPECT_EQ(bytes.left(4), QByteArray("\x95\xcf\x8a\xb7", 4)); // 変換
    // The two kanji take bytes 0 to 3 and the space takes byte 4, so the half-width kana start at
    // 5, one byte each.
    EXPECT_EQ(bytes.mid(5, 2), QByteArray("\xb6\xc5", 2)); // half-width ｶﾅ
    EXPECT_EQ(Cp932::decode(bytes), text);
}

TEST(CodePage932, UnmappableCharactersAndBrokenBytesAreMarked)
{
    // The emoji, one surrogate pair, becomes a single '?'.
    EXPECT_EQ(Cp932::encode(QStringLiteral("a😀b")), QByteArray("a?b"));
    // A lead byte with nothing after it decodes to U+FFFD.
    EXPECT_EQ(Cp932::decode(QByteArray("a\x81", 2)), QStringLiteral("a\uFFFD"));
    EXPECT_TRUE(Cp932::encode(QString()).isEmpty());
}

TEST(CodePage932, NamesEachCharacterItCannotHoldOnce)
{
    EXPECT_EQ(Cp932::unencodable(QStringLiteral("円? ①ｶﾅ")), QStringList());
    // Each unencodable character is listed once, in the order first seen; '?' is encodable and is
    // not listed.
    EXPECT_EQ(Cp932::unencodable(QStringLiteral("€5 😀?𠮷 €")),
        QStringList({ QStringLiteral("€"), QStringLiteral("😀"), QStringLiteral("𠮷") }));
}

TEST(DisplaySituation, ReadsTheEnvironment)
{
    // With all three variables empty there is no display; DISPLAY alone, or the offscreen
    // platform, counts as one.
    qputenv("DISPLAY", "");
    qputenv("WAYLAND_DISPLAY", "");
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "");
    EXPECT_FALSE(DisplaySituation::read().hasDisplay);
    qputenv("DISPLAY", ":99");
    EXPECT_TRUE(DisplaySituation::read().hasDisplay);
    qputenv("DISPLAY", "");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EXPECT_TRUE(DisplaySituation::read().hasDisplay);
    // Restores the platform variable so later tests see the value it had.
    qputenv("QT_QPA_PLATFORM", qpa);
}
