/*
 * Checks the scrambler helpers. The letter form writes each byte as two letters from a to p and
 * reads it back. Byte scrambling undoes itself when done twice with one key. Text scrambling
 * round-trips but drops surrounding blanks. The settings key and the 128-byte fixed key can be
 * replaced through environment variables, and the last check unsets them before ending.
 */
#include "common/Scrambler.h"

#include "support/TestServices.h"

#include <QRegularExpression>

TEST(Scrambler, LetterForm)
{
    // Each byte becomes two letters, high half first, with a as 0 and p as 15: 0x3f gives d (3)
    // then p (15), and 0xff gives pp.
    EXPECT_EQ(ByteToAscii36x2(QByteArray("\x00\x3f\xff", 3)), QStringLiteral("aadppp"));
    EXPECT_EQ(ByteToAscii36y2(QStringLiteral("aadppp")), QByteArray("\x00\x3f\xff", 3));
    // A pair outside the byte range gives 0; an odd final letter is dropped.
    EXPECT_EQ(ByteToAscii36y2(QStringLiteral("zzab")), QByteArray("\x00\x01", 2));
    // "ab" reads as 0*16+1 = 1, and the lone c is dropped.
    EXPECT_EQ(ByteToAscii36y2(QStringLiteral("abc")), QByteArray("\x01", 1));
}

TEST(Scrambler, BytesAreTheirOwnInverse)
{
    const QByteArray original("\x00\x01 password \xff", 13);
    QByteArray data = original;
    // The data is changed in place, so the second call with the same key has to bring back the
    // original bytes.
    Ango_Bytes(data, QStringLiteral("abcdefg"));
    EXPECT_NE(data, original);
    Ango_Bytes(data, QStringLiteral("abcdefg"));
    EXPECT_EQ(data, original);
}

TEST(Scrambler, TextsRoundTripWithoutSurroundingBlanks)
{
    // With no override in the environment, the built-in settings key has seven characters.
    const QString key = angoSettingsKey();
    ASSERT_EQ(key.size(), 7);
    struct Case {
        QString text;
        int letters;
        QString back;
    };
    // A text under seven bytes is padded with blanks to seven bytes, which is 14 letters: "x" is 1
    // byte and 6 blanks. Ten digits need no padding and give 20 letters. The empty text stays
    // empty. "  pw  " is six bytes and one blank, giving 14 letters, and it comes back trimmed to
    // "pw".
    const Case cases[] = {
        { QString(), 0, QString() },
        { QStringLiteral("x"), 14, QStringLiteral("x") },
        { QStringLiteral("0123456789"), 20, QStringLiteral("0123456789") },
        { QStringLiteral("あ"), 16, QStringLiteral("あ") }, // 2 bytes and 6 blanks
        { QStringLiteral("  pw  "), 14, QStringLiteral("pw") },
    };
    for (const Case& c : cases) {
        const QString letters = Str_Ango(c.text, key);
        EXPECT_EQ(letters.size(), c.letters) << c.text.toStdString();
        // Every letter lies in a to p, the two-letter form checked above.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-p]*$")).match(letters).hasMatch());
        EXPECT_EQ(Str_UnAngo(letters, key), c.back);
    }
}

TEST(Scrambler, AnotherKeyGivesAnotherText)
{
    // The two keys share their first three characters and differ only in the last four.
    const QString letters = Str_Ango(QStringLiteral("secret1"), QStringLiteral("keyAAAA"));
    EXPECT_NE(Str_UnAngo(letters, QStringLiteral("keyBBBB")), QStringLiteral("secret1"));
    EXPECT_NE(letters, Str_Ango(QStringLiteral("secret1"), QStringLiteral("keyBBBB")));
}

TEST(Scrambler, KeysAreSettings)
{
    const QString builtIn = Str_Ango(QStringLiteral("secret1"), angoSettingsKey());
    // Environment variables take the place of the built-in keys while they are set.
    qputenv("KRV_SETTINGS_KEY", "7654321");
    // A fixed key is taken only at exactly 128 bytes.
    qputenv("KRV_FIXED_KEY", QByteArray(128, 'k'));
    EXPECT_EQ(angoSettingsKey(), QStringLiteral("7654321"));
    EXPECT_EQ(angoFixedKey(), QByteArray(128, 'k'));
    EXPECT_NE(Str_Ango(QStringLiteral("secret1"), angoSettingsKey()), builtIn);
    qunsetenv("KRV_SETTINGS_KEY");
    // A fixed key of the wrong length is not taken.
    qputenv("KRV_FIXED_KEY", "short");
    // The rejected value falls back to a key of the expected 128 bytes.
    EXPECT_EQ(angoFixedKey().size(), 128);
    qunsetenv("KRV_FIXED_KEY");
    // Once the variable is gone the built-in key returns, and the same text scrambles to the same
    // letters as before.
    EXPECT_EQ(Str_Ango(QStringLiteral("secret1"), angoSettingsKey()), builtIn);
}
