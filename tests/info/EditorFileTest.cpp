#include "info/EditorFile.h"

#include "support/TestRuntime.h"

#include <QFile>

namespace {

using EditorFileTest = TestRuntime;

TEST_F(EditorFileTest, AGivenTextIsShownAndWrittenOnlyWhereNoFileIsYet)
{
    const QString existing = writeFile(QStringLiteral("old.txt"), "on disk");
    struct Case {
        const char* name;
        QString text;
        QString file;
        QString shown;
        QByteArray onDisk; // null: no file
    };
    const Case cases[] = {
        { "text over an existing file", QStringLiteral("given"), existing, QStringLiteral("given"), "on disk" },
        { "no text loads the file", QString(), existing, QStringLiteral("on disk"), "on disk" },
        { "text for a new file", QStringLiteral("given"), path(QStringLiteral("sub/new.txt")), QStringLiteral("given"),
            "given" },
        { "no text and no file", QString(), path(QStringLiteral("none.txt")), QString(), QByteArray() },
        { "a text alone", QStringLiteral("given"), QString(), QStringLiteral("given"), QByteArray() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Editor_Opening_Text(c.text, c.file), c.shown);
        if (!c.file.isEmpty()) {
            EXPECT_EQ(QFile::exists(c.file), !c.onDisk.isNull());
            EXPECT_EQ(readFile(c.file), c.onDisk);
        }
    }
}

TEST_F(EditorFileTest, SavingReplacesTheFileAndAnEmptyTextLeavesNone)
{
    const QString file = writeFile(QStringLiteral("log.ERR"), "old");
    EXPECT_EQ(Editor_Save(QStringLiteral("新しい\r\n"), file), 0);
    EXPECT_EQ(readFile(file), QByteArray("\x90\x56\x82\xb5\x82\xa2\r\n"));
    EXPECT_EQ(Editor_Save(QString(), file), 0);
    EXPECT_FALSE(QFile::exists(file));
}

// The program's own files are code page 932; scripts and the system's texts
// are UTF-8, and each is shown as it reads and saved back as it came.
TEST_F(EditorFileTest, EachFileIsReadAndSavedInItsOwnEncoding)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray before; // null: no file yet
        QString shown; // what the editor opens with
        QByteArray saved; // 新しい as the file should hold it
    };
    const QByteArray cp932 = "\x90\x56\x82\xb5\x82\xa2";
    const QByteArray utf8 = QStringLiteral("新しい").toUtf8();
    const Case cases[] = {
        { "a log in code page 932", QStringLiteral("R3817.ERR"), "\x8c\xc3\x82\xa2", QStringLiteral("古い"), cp932 },
        { "an ASCII file stays code page 932", QStringLiteral("memo.txt"), "plain", QStringLiteral("plain"), cp932 },
        { "a UTF-8 text", QStringLiteral("copyright"), QStringLiteral("古い").toUtf8(), QStringLiteral("古い"), utf8 },
        { "a new shell script", QStringLiteral("R3817_Start.sh"), QByteArray(), QString(), utf8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.file);
        if (!c.before.isNull()) {
            writeFile(c.file, c.before);
            EXPECT_EQ(Editor_Opening_Text(QString(), file), c.shown);
        }
        EXPECT_EQ(Editor_Save(QStringLiteral("新しい"), file), 0);
        EXPECT_EQ(readFile(file), c.saved);
    }
}

TEST_F(EditorFileTest, DeletingAsksFirstAndNoKeepsTheFile)
{
    const QString file = writeFile(QStringLiteral("log.ERR"), "old");
    ui.answers = { Ui::No, Ui::Yes };
    EXPECT_FALSE(Editor_Delete(file));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(Editor_Delete(file));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown.at(1).text, QStringLiteral("削除します"));
    EXPECT_EQ(ui.shown.at(1).buttons, Ui::YesNo | Ui::DefaultNo);

    EXPECT_FALSE(Editor_Delete(file)) << "a missing file asks nothing";
    EXPECT_EQ(ui.shown.size(), 2);
}

} // namespace
