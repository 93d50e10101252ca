/*
 * Checks that Fit_Name keeps the whole tail and cuts the stem until the UTF-8 name fits
 * kNameBytes, never splitting a character. It also checks that cleanNameChars drops control
 * characters and replaces leading dots.
 */
#include "common/FileNames.h"

#include <gtest/gtest.h>

TEST(FileNamesTest, FitNameKeepsTailAndWholeCharacters)
{
    struct Case {
        QString stem;
        QString tail;
        qsizetype stemKept;
    };
    // Three UTF-8 bytes each: 82 of them plus " (12).PDF" give 246 + 9 = 255 bytes.
    const QString kanji(100, QChar(0x6587)); // 3 bytes each
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x84").repeated(70); // 4 bytes, surrogate pairs
    const Case cases[] = {
        { QStringLiteral("report"), QStringLiteral(".PDF"), 6 }, { QString(300, u'a'), QStringLiteral(".PDF"), 251 },
        { kanji, QStringLiteral(".PDF"), 83 }, // 83 * 3 = 249 bytes, +4 = 253
        { kanji, QStringLiteral(" (12).PDF"), 82 }, { emoji, QStringLiteral(".PS"), 2 * 63 }, // 63 * 4 = 252, +3 = 255
    };
    for (const Case& c : cases) {
        const QString name = Fit_Name(c.stem, c.tail);
        EXPECT_LE(name.toUtf8().size(), kNameBytes) << c.stem.size();
        EXPECT_TRUE(name.endsWith(c.tail));
        EXPECT_EQ(name.size() - c.tail.size(), c.stemKept) << c.tail.toStdString();
        // A surrogate pair cut in half would encode as U+FFFD, so its absence shows whole
        // characters were kept.
        EXPECT_FALSE(name.toUtf8().contains("\xEF\xBF\xBD")) << "no split character";
    }
}

TEST(FileNamesTest, CleanNameCharsDropsControlsAndLeadingDots)
{
    // The explicit length of 7 keeps the embedded NUL. NUL, 0x01, 0x1f and 0x7f are all dropped.
    EXPECT_EQ(cleanNameChars(QString::fromUtf8("a\0b\x01\x1f\x7f"
                                               "c",
                  7)),
        QStringLiteral("abc"));
    // Leading dots become full-width dots, so the name no longer starts with "." while an inner
    // dot is left as it is.
    EXPECT_EQ(cleanNameChars(QStringLiteral("..secret.txt")), QStringLiteral("．．secret.txt"));
    EXPECT_EQ(cleanNameChars(QStringLiteral("a.b")), QStringLiteral("a.b"));
}
