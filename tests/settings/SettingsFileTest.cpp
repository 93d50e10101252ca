/*
 * Tests the settings file that Save_Settings writes and Load_Settings reads. It has 24 lines in
 * code page 932, joined by CR LF with no final line end, and its password line is stored as
 * letters from a to p. The file gets mode 0600, and three more lines follow only while PDF/A or
 * OCR is switched on. Loading keeps the value in memory for each line the file lacks, gives an
 * empty address and board name their defaults, and reads numbers by their leading numeric value.
 * Every test works on USERS/taro/R3817.ini in the fixture's folder.
 */
#include "settings/SettingsFile.h"

#include "common/Scrambler.h"
#include "platform/CodePage932.h"
#include "support/TestServices.h"

#include <QRegularExpression>

#include <sys/stat.h>

namespace {

class SettingsFileTest : public TestServices {
protected:
    // Writes the lines joined by CR LF, without a final line end.
    void writeLines(const QStringList& lines) const
    {
        // The lines get no final CR LF, as Save_Settings writes them, so a list of n lines gives a
        // file of n lines.
        writeFile(QStringLiteral("USERS/taro/R3817.ini"), Cp932::encode(lines.join(QStringLiteral("\r\n"))));
    }

    // Because the file has no final line end, splitting gives exactly one element per line: 23 CR
    // LF give 24 elements.
    static QStringList fileLines(const QByteArray& bytes) { return Cp932::decode(bytes).split(QStringLiteral("\r\n")); }

    const QString settingsPath = path(QStringLiteral("USERS/taro/R3817.ini"));
};

// Sets every field of the 24 lines to a value other than its default, with kanji and half-width
// katakana to exercise code page 932. Pdf_A, Ocr and Ocr_Languages stay at their defaults, so the
// file keeps its 24 lines.
ConversionSettings everyFieldSet()
{
    ConversionSettings s;
    s.Output_Folder = QStringLiteral("/home/taro/出力ﾌｫﾙﾀﾞ/");
    s.Name_Mode = QStringLiteral("手動");
    s.Format = QStringLiteral("TIF");
    s.Compression = QStringLiteral("G4");
    s.Resolution = QStringLiteral("300");
    s.Color = QStringLiteral("color");
    s.Printer = QStringLiteral("R3817 出力ﾌﾟﾘﾝﾀ");
    s.Auto_Conv = 1;
    s.Img_View = 1;
    s.Name_Fep = QStringLiteral("日本語");
    s.Mail_To = QStringLiteral("taro@example.jp");
    s.Mail_To_Check = 1;
    s.Save_Folder = QStringLiteral("/home/taro/保存");
    s.File_Date = 1;
    s.Pdf_Ango_Soft = QStringLiteral("/opt/pdf/ConcatPDF");
    s.Bq_Url = QStringLiteral("http://bq.example.jp/cgi-bin/bq_main.cgi");
    s.Bq_Id = QStringLiteral("taro");
    s.Bq_Pwd = QStringLiteral("abc");
    s.Bbs_Type = QStringLiteral("FAQ");
    s.Bbs_Id = QStringLiteral("FAX_YYYY");
    s.Bbs_Position = QStringLiteral("最下");
    s.Bbs_Spare = QStringLiteral("予備");
    s.Bq_Main = 1;
    s.Bbs_Name = QStringLiteral("掲示板");
    return s;
}

TEST_F(SettingsFileTest, SavedSettingsReadBackEqual)
{
    const ConversionSettings saved = everyFieldSet();
    Save_Settings(services, saved, settingsPath);

    const QByteArray bytes = readFile(settingsPath);
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_EQ(bytes.count("\r\n"), 23);
    // The line feed count equals the CR LF count, so no line ends with a bare LF.
    EXPECT_EQ(bytes.count('\n'), 23);
    EXPECT_TRUE(bytes.contains("\r\n\x8e\xe8\x93\xae\r\nTIF\r\n")); // 手動 in code page 932
    EXPECT_TRUE(bytes.contains("\x8f\x6f\x97\xcd\xcc\xab\xd9\xc0\xde")); // 出力ﾌｫﾙﾀﾞ

    const QStringList lines = fileLines(bytes);
    ASSERT_EQ(lines.size(), 24);
    // A flag set to 1 is written as the text "1".
    EXPECT_EQ(lines.at(7), QStringLiteral("1"));
    EXPECT_EQ(lines.at(23), QStringLiteral("掲示板"));
    // A 3-character password is padded to the 7-character key: 14 letters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-p]{14}$")).match(lines.at(17)).hasMatch())
        << lines.at(17).toStdString();

    ConversionSettings loaded;
    Load_Settings(services, loaded, settingsPath);
    EXPECT_EQ(loaded, saved);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(SettingsFileTest, OnlyItsOwnerCanReadTheFile)
{
    writeLines({ QStringLiteral("/old") });
    // The file is first made readable by others, so the mode after saving proves that
    // Save_Settings sets 0600 on an existing file, not only on a new one.
    ASSERT_TRUE(QFile::setPermissions(settingsPath, QFile::permissions(settingsPath) | QFileDevice::ReadOther));

    Save_Settings(services, everyFieldSet(), settingsPath);

    struct stat info { };
    ASSERT_EQ(stat(settingsPath.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A twelve-line file leaves fields 13 to 24 as they were in memory: Save_Folder, File_Date and
// Bq_Id stay as set. Bq_Url and Bbs_Name are empty in memory and get settingsDefaultBqUrl() and
// "AAA".
TEST_F(SettingsFileTest, OlderShorterFileKeepsTheLaterFields)
{
    writeLines({ QStringLiteral("/out"), QStringLiteral("手動"), QStringLiteral("JPG"), QStringLiteral("G4"),
        QStringLiteral("72"), QStringLiteral("color"), QStringLiteral("lp1"), QStringLiteral("1"), QStringLiteral("1"),
        QStringLiteral("日本語"), QStringLiteral("a@b.jp"), QStringLiteral("1") });
    ConversionSettings settings;
    settings.Save_Folder = QStringLiteral("/kept");
    settings.File_Date = 1;
    settings.Bq_Id = QStringLiteral("kept-id");
    ConversionSettings expected = settings;

    Load_Settings(services, settings, settingsPath);

    expected.Output_Folder = QStringLiteral("/out");
    expected.Name_Mode = QStringLiteral("手動");
    expected.Format = QStringLiteral("JPG");
    expected.Compression = QStringLiteral("G4");
    expected.Resolution = QStringLiteral("72");
    expected.Color = QStringLiteral("color");
    expected.Printer = QStringLiteral("lp1");
    expected.Auto_Conv = 1;
    expected.Img_View = 1;
    expected.Name_Fep = QStringLiteral("日本語");
    expected.Mail_To = QStringLiteral("a@b.jp");
    expected.Mail_To_Check = 1;
    expected.Bq_Url = settingsDefaultBqUrl();
    expected.Bbs_Name = QStringLiteral("AAA");
    EXPECT_EQ(settings, expected);
}

TEST_F(SettingsFileTest, LaterOptionsFollowThe24LinesOnlyWhileUsed)
{
    ConversionSettings saved = everyFieldSet();
    Save_Settings(services, saved, settingsPath);
    const QByteArray without = readFile(settingsPath);

    saved.Format = QStringLiteral("PDF");
    saved.Pdf_A = 1;
    Save_Settings(services, saved, settingsPath);
    const QStringList lines = fileLines(readFile(settingsPath));
    // With PDF/A on, three lines follow the 24: Pdf_A as "1", Ocr as "0" and the default OCR
    // languages "jpn+eng".
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines.mid(24), (QStringList { QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("jpn+eng") }));

    saved.Ocr = 1;
    saved.Ocr_Languages = QStringLiteral("eng");
    Save_Settings(services, saved, settingsPath);
    ConversionSettings loaded;
    Load_Settings(services, loaded, settingsPath);
    EXPECT_EQ(loaded, saved);

    // What an older program reads of it, and writes back, is its 24 lines.
    writeLines(fileLines(readFile(settingsPath)).mid(0, 24));
    // Reading only the first 24 lines still gives the format PDF, while Pdf_A and Ocr stay 0.
    ConversionSettings older;
    Load_Settings(services, older, settingsPath);
    EXPECT_EQ(older.Format, QStringLiteral("PDF"));
    EXPECT_EQ(older.Pdf_A, 0);
    EXPECT_EQ(older.Ocr, 0);

    // Switched off again, the file is what it was before the option.
    saved.Format = QStringLiteral("TIF");
    saved.Pdf_A = 0;
    saved.Ocr = 0;
    saved.Ocr_Languages = ConversionSettings().Ocr_Languages;
    Save_Settings(services, saved, settingsPath);
    // The bytes equal the file saved before PDF/A, so the extra lines are dropped once every
    // option among them is back at its default.
    EXPECT_EQ(readFile(settingsPath), without);
}

// Defaults for the address and board name are filled in only when a file is read; without a file
// both stay empty.
TEST_F(SettingsFileTest, MissingFileChangesNothing)
{
    ConversionSettings settings;
    settings.Format = QStringLiteral("PNG");
    const ConversionSettings before = settings;
    Load_Settings(services, settings, settingsPath);
    EXPECT_EQ(settings, before);
    EXPECT_TRUE(settings.Bq_Url.isEmpty());
    EXPECT_TRUE(settings.Bbs_Name.isEmpty());
}

TEST_F(SettingsFileTest, EmptyAddressAndBoardNameGetTheirDefaultsAndAreSavedSo)
{
    QStringList lines(24, QStringLiteral("x"));
    // The indexes 7, 8, 11, 13 and 22 are the numeric lines (Auto_Conv, Img_View, Mail_To_Check,
    // File_Date, Bq_Main), so they get "0" instead of "x".
    lines[7] = lines[8] = lines[11] = lines[13] = lines[22] = QStringLiteral("0");
    lines[15].clear(); // Bq_Url
    lines[17].clear(); // an empty password
    lines[23].clear(); // Bbs_Name: the file ends with the CR LF of line 23
    writeLines(lines);

    ConversionSettings settings;
    settings.Bbs_Name = QStringLiteral("memory");
    Load_Settings(services, settings, settingsPath);
    EXPECT_EQ(settings.Bq_Url, settingsDefaultBqUrl());
    EXPECT_TRUE(settings.Bq_Pwd.isEmpty());
    // A line 24 that is not there keeps the value in memory.
    EXPECT_EQ(settings.Bbs_Name, QStringLiteral("memory"));

    settings.Bbs_Name.clear();
    Load_Settings(services, settings, settingsPath);
    EXPECT_EQ(settings.Bbs_Name, QStringLiteral("AAA"));

    Save_Settings(services, settings, settingsPath);
    const QStringList saved = fileLines(readFile(settingsPath));
    ASSERT_EQ(saved.size(), 24);
    EXPECT_EQ(saved.at(15), settingsDefaultBqUrl());
    EXPECT_TRUE(saved.at(17).isEmpty());
    EXPECT_EQ(saved.at(23), QStringLiteral("AAA"));
}

TEST_F(SettingsFileTest, NumbersAreReadByTheirLeadingNumericValue)
{
    struct Case {
        const char* line;
        int value;
    };
    const Case cases[] = {
        { "1", 1 }, { "1abc", 1 }, { "", 0 }, { "abc", 0 }, { " 7", 7 }, { "-1", -1 }, { "1.5", 2 }, { "2.5", 2 },
        { "99999999999", 42 }, // too large: the field keeps its value
    };
    for (const Case& c : cases) {
        // The eighth line, index 7, is Auto_Conv. The ninth line is given as "0", so the file does
        // not end at the case's line.
        writeLines({ QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString::fromLatin1(c.line), QStringLiteral("0") });
        ConversionSettings settings;
        settings.Auto_Conv = 42;
        Load_Settings(services, settings, settingsPath);
        EXPECT_EQ(settings.Auto_Conv, c.value) << c.line;
    }
}

} // namespace
