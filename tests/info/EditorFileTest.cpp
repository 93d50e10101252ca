/*
 * Tests how the editor opens, saves and deletes files: editorOpeningText, editorSave,
 * editorDelete, and Log_Line_Add on a saved log. TestServices gives each test its own folder,
 * reached through path, writeFile and readFile. It also gives a scripted ui: each question takes
 * the next entry of ui.answers, and ui.shown records every dialog, so a test can check what was
 * asked and in what order. Most tests walk a table of cases under SCOPED_TRACE, so a failure names
 * its case.
 */
#include "info/EditorFile.h"

#include "common/ErrorReport.h"
#include "support/TestServices.h"

#include <QFile>

namespace {

using EditorFileTest = TestServices;

TEST_F(EditorFileTest, AGivenTextIsShownAndWrittenOnlyWhereNoFileIsYet)
{
    // One file serves all cases. The first case must leave it as "on disk", because the second
    // reads it back through editorOpeningText.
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
            "given\r\n" },
        { "no text and no file", QString(), path(QStringLiteral("none.txt")), QString(), QByteArray() },
        { "a text alone", QStringLiteral("given"), QString(), QStringLiteral("given"), QByteArray() },
    };
    // The third case shows that a new file is created even inside a missing folder ("sub"), and
    // that the text gets a CR LF appended. The last case has no file at all and only checks what
    // is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editorOpeningText(services, c.text, c.file), c.shown);
        // Without a file name there is nothing on disk to check.
        if (!c.file.isEmpty()) {
            EXPECT_EQ(QFile::exists(c.file), !c.onDisk.isNull());
            EXPECT_EQ(readFile(c.file), c.onDisk);
        }
    }
}

// An empty text removes the file instead of leaving it with zero bytes. A text that already ends
// in CR LF gets no second line end.
TEST_F(EditorFileTest, SavingReplacesTheFileAndAnEmptyTextLeavesNone)
{
    const QString file = writeFile(QStringLiteral("log.ERR"), "old");
    EXPECT_EQ(editorSave(services, QStringLiteral("新しい\r\n"), file), EditorSave::Saved);
    // The same bytes as the cp932 expectation in the next test: the text encoded in code page 932,
    // with its own CR LF kept.
    EXPECT_EQ(readFile(file), QByteArray("\x90\x56\x82\xb5\x82\xa2\r\n"));
    EXPECT_EQ(editorSave(services, QString(), file), EditorSave::Saved);
    EXPECT_FALSE(QFile::exists(file));
}

// The program's own files are code page 932; scripts and the system's texts
// are UTF-8, and each is shown as it reads and saved back as it came, with a
// line end after the text (CR LF in the program's files, LF in the others).
TEST_F(EditorFileTest, EachFileIsReadAndSavedInItsOwnEncoding)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray before; // null: no file yet
        QString shown; // what the editor opens with
        QByteArray saved; // 新しい as the file should hold it
    };
    // The expected file contents after saving the same text without a line end: each encoding adds
    // its own line end.
    const QByteArray cp932 = "\x90\x56\x82\xb5\x82\xa2\r\n";
    const QByteArray utf8 = QStringLiteral("新しい\n").toUtf8();
    // The encoding follows the file: .ERR logs and plain ASCII text are written as code page 932.
    // A file that already holds UTF-8 stays UTF-8. A new .sh script is UTF-8 from its name alone.
    const Case cases[] = {
        { "a log in code page 932", QStringLiteral("R3817.ERR"), "\x8c\xc3\x82\xa2", QStringLiteral("古い"), cp932 },
        { "an ASCII file stays code page 932", QStringLiteral("memo.txt"), "plain", QStringLiteral("plain"), cp932 },
        { "a UTF-8 text", QStringLiteral("copyright"), QStringLiteral("古い").toUtf8(), QStringLiteral("古い"), utf8 },
        { "a new shell script", QStringLiteral("R3817_Start.sh"), QByteArray(), QString(), utf8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.file);
        // A file not yet on disk is not opened first, so only its name can decide how editorSave
        // writes it.
        if (!c.before.isNull()) {
            writeFile(c.file, c.before);
            EXPECT_EQ(editorOpeningText(services, QString(), file), c.shown);
        }
        EXPECT_EQ(editorSave(services, QStringLiteral("新しい"), file), EditorSave::Saved);
        EXPECT_EQ(readFile(file), c.saved);
    }
}

// The editor shows lines ended by LF; the file keeps its own line ends.
TEST_F(EditorFileTest, TheFileKeepsItsLineEndsAndASavedTextEndsWithOne)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray before; // null: no file yet
        QString shown;
        QString edited;
        QByteArray saved;
    };
    // The line end is chosen by majority: "a\nb\r\nc\n" has two LF against one CR LF, so it is
    // saved with LF. A file with no line end at all ("abc") falls back to CR LF. Pasted CR LF is
    // rewritten to the file's own LF. A new script gets LF.
    const Case cases[] = {
        { "CR LF stays", QStringLiteral("a.ERR"), "a\r\nb\r\n", QStringLiteral("a\nb\n"), QStringLiteral("a\nb\nc"),
            "a\r\nb\r\nc\r\n" },
        { "LF stays", QStringLiteral("b.txt"), "a\nb\n", QStringLiteral("a\nb\n"), QStringLiteral("a\nb\nc"),
            "a\nb\nc\n" },
        { "no final line end", QStringLiteral("c.ERR"), "a\r\nb", QStringLiteral("a\nb"), QStringLiteral("a\nb"),
            "a\r\nb\r\n" },
        { "the more frequent line end", QStringLiteral("d.txt"), "a\nb\r\nc\n", QStringLiteral("a\nb\nc\n"),
            QStringLiteral("a\nb\nc\n"), "a\nb\nc\n" },
        { "a line without a line end", QStringLiteral("e.txt"), "abc", QStringLiteral("abc"), QStringLiteral("abc"),
            "abc\r\n" },
        { "a new file", QStringLiteral("f.ERR"), QByteArray(), QString(), QStringLiteral("a\nb"), "a\r\nb\r\n" },
        { "a pasted CR LF in an LF file", QStringLiteral("g.txt"), "a\n", QStringLiteral("a\n"),
            QStringLiteral("a\r\nb\r\n"), "a\nb\n" },
        { "a new shell script", QStringLiteral("h.sh"), QByteArray(), QString(), QStringLiteral("#!/bin/sh\nrun"),
            "#!/bin/sh\nrun\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.file);
        if (!c.before.isNull())
            writeFile(c.file, c.before);
        // This runs even when no file exists yet, and an empty text is expected then.
        EXPECT_EQ(editorOpeningText(services, QString(), file), c.shown);
        EXPECT_EQ(editorSave(services, c.edited, file), EditorSave::Saved);
        EXPECT_EQ(readFile(file), c.saved);
    }
    // None of these saves asked the user anything.
    EXPECT_TRUE(ui.shown.isEmpty());

    // A record the program logs later starts a line of its own.
    const QString log = path(QStringLiteral("R3817.ERR"));
    // The edited text has no final line end. The save must add CR LF, or Log_Line_Add would append
    // "later" to the end of "my note".
    writeFile(QStringLiteral("R3817.ERR"), "2026/12/14-02:00:00 - first\r\n");
    EXPECT_EQ(editorSave(services, QStringLiteral("2026/12/14-02:00:00 - first\nmy note"), log), EditorSave::Saved);
    EXPECT_TRUE(Log_Line_Add(log, QStringLiteral("later")));
    EXPECT_EQ(readFile(log), QByteArray("2026/12/14-02:00:00 - first\r\nmy note\r\nlater\r\n"));
}

// Code page 932 cannot hold every character: they are named before anything
// is written, and become "?" only when the user agrees.
TEST_F(EditorFileTest, CharactersTheFileCannotHoldAreNamedAndWrittenOnlyOnYes)
{
    const struct {
        QString character;
        QString named;
    } cases[] = {
        { QStringLiteral("€"), QStringLiteral("「€」 (U+20AC)") },
        { QStringLiteral("😀"), QStringLiteral("「😀」 (U+1F600)") },
        { QStringLiteral("𠮷"), QStringLiteral("「𠮷」 (U+20BB7)") },
    };
    // Each character lies outside code page 932. Two of them are outside the Basic Multilingual
    // Plane, so they are a pair of UTF-16 units in the QString, yet each is still named by its
    // single code point.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        // The file is rewritten for each case, so the Declined check always compares against
        // "old\r\n".
        const QString file = writeFile(QStringLiteral("R3817.ERR"), "old\r\n");
        ui.shown.clear();
        // The first save is answered No and must write nothing. The second save is answered Yes.
        ui.answers = { Ui::No, Ui::Yes };
        const QString text = QStringLiteral("old\n値段 ") + c.character + QStringLiteral("100");
        EXPECT_EQ(editorSave(services, text, file), EditorSave::Declined);
        EXPECT_EQ(readFile(file), QByteArray("old\r\n"));
        // The first save shows exactly one Yes/No question. It names the character and says it
        // will become "?".
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).buttons, Ui::YesNo);
        EXPECT_TRUE(ui.shown.at(0).text.contains(c.named)) << ui.shown.at(0).text.toStdString();
        EXPECT_TRUE(ui.shown.at(0).text.contains(QStringLiteral("「?」になります")))
            << ui.shown.at(0).text.toStdString();

        EXPECT_EQ(editorSave(services, text, file), EditorSave::Saved);
        // Only the character that cannot be encoded becomes "?". The rest is code page 932, and CR
        // LF is added at the end.
        EXPECT_EQ(readFile(file), QByteArray("old\r\n\x92\x6c\x92\x69 ?100\r\n"));
    }

    // A UTF-8 text holds them all and asks nothing.
    ui.shown.clear();
    const QString script = path(QStringLiteral("R3817_Start.sh"));
    // A .sh file is written as UTF-8, so the same characters need no question.
    EXPECT_EQ(editorSave(services, QStringLiteral("echo €😀𠮷"), script), EditorSave::Saved);
    EXPECT_EQ(readFile(script), QStringLiteral("echo €😀𠮷\n").toUtf8());
    EXPECT_TRUE(ui.shown.isEmpty());

    // A new file is not made from a text the user did not agree to lose.
    ui.answers = { Ui::No };
    const QString fresh = path(QStringLiteral("new.txt"));
    // The given text is still shown, but the No answer keeps the new file from being created with
    // "?" in it.
    EXPECT_EQ(editorOpeningText(services, QStringLiteral("€"), fresh), QStringLiteral("€"));
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(EditorFileTest, DeletingAsksFirstAndNoKeepsTheFile)
{
    const QString file = writeFile(QStringLiteral("log.ERR"), "old");
    // The first delete is answered No and keeps the file. The second is answered Yes and removes
    // it.
    ui.answers = { Ui::No, Ui::Yes };
    EXPECT_FALSE(editorDelete(services, file));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(editorDelete(services, file));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown.at(1).text, QStringLiteral("削除します"));
    EXPECT_EQ(ui.shown.at(1).buttons, Ui::YesNo | Ui::DefaultNo);

    // This call asks nothing: there is no file, so ui.answers is not consumed and ui.shown stays
    // at two.
    EXPECT_FALSE(editorDelete(services, file)) << "a missing file asks nothing";
    EXPECT_EQ(ui.shown.size(), 2);
}

} // namespace
