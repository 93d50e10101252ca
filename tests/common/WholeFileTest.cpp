/*
 * Tests the whole-file load and save helpers through the TestServices fixture. That fixture
 * supplies services, a temporary folder and a recording ui, whose defaultAnswer answers error
 * prompts and whose shown list keeps each message. Text is stored as code page 932 with CR LF
 * lines and no byte-order mark, and saving empty text deletes the file. A failed write keeps the
 * old file. FileSave_BUF overrides write protection while FileSave_TBox reports it, and the
 * scrambled variants store letters readable by the owner only.
 */
#include "common/WholeFile.h"

#include "common/Scrambler.h"
#include "platform/CodePage932.h"
#include "support/FileSizeLimit.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>

namespace {

using WholeFileTest = TestServices;

} // namespace

// A missing file and a zero-byte file both return 0 and blank text. FileLoad_Line leaves the list
// and count as they were, and no message is shown.
TEST_F(WholeFileTest, MissingAndEmptyFilesLoadAsEmptyText)
{
    writeFile(QStringLiteral("empty.txt"), {});
    for (const QString& name : { QStringLiteral("missing.txt"), QStringLiteral("empty.txt") }) {
        QString text = QStringLiteral("old");
        EXPECT_EQ(FileLoad_Buf(services, path(name), text), 0);
        EXPECT_TRUE(text.isEmpty());
        QStringList lines { QStringLiteral("kept") };
        int count = 7;
        EXPECT_EQ(FileLoad_Line(services, path(name), lines, count), 0);
        EXPECT_EQ(lines, QStringList { QStringLiteral("kept") });
        EXPECT_EQ(count, 7);
    }
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(WholeFileTest, JapaneseTextRoundTripsThroughCodePage932)
{
    const QString text = QStringLiteral("出力フォルダ\r\nｶﾅ ＭＳ ゴシック\r\n");
    const QString file = path("deep/er/settings.txt");
    EXPECT_EQ(FileSave_BUF(services, text, file), 0);
    // The bytes on disk are exactly the code page 932 encoding of the text, CR LF included.
    EXPECT_EQ(readFile(file), Cp932::encode(text));
    EXPECT_TRUE(readFile(file).startsWith("\x8f\x6f\x97\xcd")); // 出力 in Shift_JIS, no byte-order mark
    QString back;
    EXPECT_EQ(FileLoad_Buf(services, file, back), 0);
    EXPECT_EQ(back, text);
}

// Only CR LF ends a line: a lone CR stays inside the line, and a final CR LF adds no empty last
// line. A blank line between two CR LFs gives an empty entry, and an unterminated last line still
// counts. Count always equals the number of lines.
TEST_F(WholeFileTest, LinesSplitAtCrLf)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        { "a\r\nb\r\n", { QStringLiteral("a"), QStringLiteral("b") } },
        { "a\r\n\r\n", { QStringLiteral("a"), QString() } },
        { "x", { QStringLiteral("x") } },
        { "a\rb\r\nc", { QStringLiteral("a\rb"), QStringLiteral("c") } },
        { "\x93\xfa\x96\x7b\r\n", { QStringLiteral("日本") } },
    };
    for (const Case& c : cases) {
        const QString file = writeFile(QStringLiteral("lines.txt"), c.bytes);
        QStringList lines;
        int count = 0;
        EXPECT_EQ(FileLoad_Line(services, file, lines, count), 0);
        EXPECT_EQ(lines, c.lines) << c.bytes.toStdString();
        EXPECT_EQ(count, c.lines.size());
    }
}

// Deleting the file is the success case here, so the call still returns 0.
TEST_F(WholeFileTest, SavingAnEmptyTextRemovesTheFile)
{
    const QString file = writeFile(QStringLiteral("job.txt"), "old");
    EXPECT_EQ(FileSave_BUF(services, QString(), file), 0);
    EXPECT_FALSE(QFile::exists(file));
}

// The FileSizeLimit block caps writes at 1024 bytes, so the 8192-character save fails. The limit
// ends with the block, before the checks read the file.
TEST_F(WholeFileTest, AFailedWriteKeepsTheOldFile)
{
    const QString file = writeFile(QStringLiteral("settings.txt"), "old content");
    // The prompt about the failure gets Abort, and the save then returns 61.
    ui.defaultAnswer = Ui::Abort;
    int result = 0;
    {
        FileSizeLimit limit(1024);
        result = FileSave_BUF(services, QString(8192, u'x'), file);
    }
    EXPECT_EQ(result, 61);
    EXPECT_EQ(readFile(file), QByteArray("old content"));
    // No partial file is left beside it (the error log is).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
        (QStringList { QStringLiteral("R3817.ERR"), QStringLiteral("settings.txt") }));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(ui.shown[0].text.endsWith(QStringLiteral("\r\nFileSave_BUF:") + file));
}

TEST_F(WholeFileTest, WriteProtectedFiles)
{
    // FileSave_BUF makes a write-protected file writable and replaces it;
    // FileSave_TBox reports it and leaves it as it was.
    const QString file = writeFile(QStringLiteral("ro.txt"), "old");
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_EQ(FileSave_BUF(services, QStringLiteral("new"), file), 0);
    EXPECT_EQ(readFile(file), QByteArray("new"));
    // Replacing the protected file leaves write permission set for the owner.
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);

    QFile::setPermissions(file, QFileDevice::ReadOwner);
    // Abort answers the read-only prompt, so the save gives up with 75 and the file keeps its
    // content from the earlier save.
    ui.defaultAnswer = Ui::Abort;
    EXPECT_EQ(FileSave_TBox(services, QStringLiteral("newer"), file), 75);
    EXPECT_EQ(readFile(file), QByteArray("new"));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(ui.shown[0].text.endsWith(
        QStringLiteral("FileSave_TBox:") + file + QStringLiteral("読込み専用（書込み禁止）")));
}

// CR LF inside the control's text survives the round trip, and loading a missing file clears the
// control while still returning 0.
TEST_F(WholeFileTest, TextControlsLoadAndSave)
{
    const QString file = path("viewer.txt");
    EXPECT_EQ(FileSave_TBox(services, QStringLiteral("xdg-open\r\nevince"), file), 0);
    QString control = QStringLiteral("previous");
    EXPECT_EQ(FileLoad_TBox(services, control, file), 0);
    EXPECT_EQ(control, QStringLiteral("xdg-open\r\nevince"));
    EXPECT_EQ(FileLoad_TBox(services, control, path("missing")), 0);
    EXPECT_TRUE(control.isEmpty());
}

// The file holds exactly the Str_Ango output of the text, as Latin-1 letters with no line end, and
// loading with the same key gives the text back.
TEST_F(WholeFileTest, ScrambledFilesAreLettersReadableByTheOwnerOnly)
{
    const QString key = angoSettingsKey();
    const QString file = writeFile(QStringLiteral("pdf.sec"), "old");
    // Starts the file readable by others, so the check below shows that saving removes that
    // permission.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(FileSave_Buf_Ango(services, QStringLiteral("秘密 pass"), file, key), 0);
    const QByteArray stored = readFile(file);
    EXPECT_EQ(stored.size(), 18); // 9 bytes of code page 932, two letters each
    EXPECT_EQ(stored, Str_Ango(QStringLiteral("秘密 pass"), key).toLatin1());
    // ReadUser and WriteUser describe the current user and may repeat the owner bits, so they are
    // masked out before comparing against owner read and write alone.
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString back;
    EXPECT_EQ(FileLoad_Buf_Ango(services, file, back, key), 0);
    EXPECT_EQ(back, QStringLiteral("秘密 pass"));
}
