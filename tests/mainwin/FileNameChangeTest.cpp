/*
 * Tests the cleaning of file names, and the rename that MainActions performs through the scripted
 * prompt. File_Name_Clean is called directly: it returns the name to use and also rewrites its
 * text argument. The rename tests load a result file with Main, run File_Name_Change and then
 * check the name shown, the files in the output folder, the dialogs recorded in ui.shown, the
 * trash and the error log. Cases cover cutting, cleaning, overwriting, refusals, and cancelled or
 * blank answers.
 */
#include "mainwin/FileNameChange.h"

#include "MainWindowFixture.h"

#include "platform/Ui.h"

#include <QDir>
#include <QFile>

namespace {

// Cleaned differs from expected only in the extension, which caseMode changes in the returned name
// alone.
struct CleanCase {
    QString text;
    int caseMode;
    QString expected;
    QString cleaned; // what the text argument holds afterwards
};

TEST(File_Name_Clean, ReplacesAndCuts)
{
    // At 130 bytes this is past 128, so its percent sign is dropped.
    const QString a130 = QString(130, u'a');
    // With the percent sign this text is 123 bytes, under 128, so the sign is widened instead of
    // dropped; 64 characters make 129 bytes, so the sign goes.
    const QString wide61 = QString(61, u'あ'); // 122 bytes
    const QString wide64 = QString(64, u'あ'); // 128 bytes
    // caseMode 1 upper-cases the extension and 0 lower-cases it, while -1 leaves it alone; with
    // mode 1, a text that has no dot gains a trailing one.
    const CleanCase cases[] = {
        { "a\r\nb\"c", -1, "abc", "abc" },
        { "  \" x y \"  ", -1, "x_y", "x_y" },
        { "\\/:;*?<>|%", -1, "￥／：；＊？＜＞｜％", "￥／：；＊？＜＞｜％" },
        { "report.pdf ", 1, "report.PDF", "report.pdf" },
        { "Name.TXT", 0, "Name.txt", "Name.TXT" },
        { "report", 1, "report.", "report" },
        { "c:\\dir\\x.pdf", 1, "c：￥dir￥x.PDF", "c：￥dir￥x.pdf" },
        // Percent signs go only from a text above 128 bytes.
        { wide61 + "%", -1, wide61 + "％", wide61 + "％" },
        { wide64 + "%", -1, wide64, wide64 },
        { a130 + "%", -1, a130, a130 },
        // The cut counts characters, not bytes.
        { QString(250, u'b'), -1, QString(210, u'b'), QString(210, u'b') },
        { QString(300, u'あ'), -1, QString(210, u'あ'), QString(210, u'あ') },
    };
    for (const CleanCase& c : cases) {
        QString text = c.text;
        EXPECT_EQ(File_Name_Clean(text, c.caseMode), c.expected) << c.text.toStdString();
        EXPECT_EQ(text, c.cleaned) << c.text.toStdString();
    }
}

// Each rename goes through MainActions as the window does, with the prompt answers scripted.
class FileNameChangeTest : public MainWindowFixture {
protected:
    // Renames `current` (a file holding "result") with the answer typed in
    // the prompt; answers the name the path field shows.
    QString renamed(const QString& current, const QString& answer)
    {
        result(current);
        ui.promptAnswers = { answer };
        // Main puts current in the path field, which is the file File_Name_Change renames.
        actions.Main(current);
        actions.File_Name_Change();
        return actions.fileName();
    }
};

TEST_F(FileNameChangeTest, AnswersBecomeCleanNamesWithTheExtension)
{
    // The byte cut is counted in UTF-8, where あ takes 3 bytes: 83 of them make 249 bytes, plus
    // ".PDF" makes 253, while 84 would make 256; with no extension, 85 fit exactly. An answer of
    // ".pdf" is widened and gains no second extension, but ".hidden" does gain one.
    const struct {
        QString current;
        QString answer;
        QString expected;
    } cases[] = {
        { "report.PDF", "my report", "my_report.PDF" },
        { "report.PDF", "  new name  ", "new_name.PDF" },
        { "report.PDF", "new.pdf", "new.pdf" },
        { "report.PDF", "a/b:c?", "a／b：c？.PDF" },
        { "report.PDF", "notes.txt", "notes.txt.PDF" },
        // A long name is cut before its extension: to 210 characters, then
        // to 255 bytes.
        { "report.PDF", QString(250, u'a'), QString(210, u'a') + ".PDF" },
        { "report.PDF", QString(250, u'a') + ".pdf", QString(210, u'a') + ".pdf" },
        { "report.PDF", QString(68, u'あ') + "％%", QString(68, u'あ') + ".PDF" },
        { "ab", "cd", "cd" },
        { "ab", "cd.txt", "cd.txt." },
        // Past 255 bytes the name is cut before its extension.
        { "report.PDF", QString(100, u'あ'), QString(83, u'あ') + ".PDF" },
        { "report.PDF", QString(100, u'あ') + ".pdf", QString(83, u'あ') + ".pdf" },
        { "ab", QString(100, u'あ'), QString(85, u'あ') },
        { "report.PDF", QString(250, u'あ'), QString(83, u'あ') + ".PDF" },
        { "report.PDF", ".pdf", "．pdf" },
        { "report.PDF", ".hidden", "．hidden.PDF" },
        { "report.PDF", "a\tb", "ab.PDF" },
    };
    // ASSERT stops at the first wrong name; each row removes its result, so the next row starts
    // with an empty folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        ASSERT_EQ(renamed(c.current, c.answer), c.expected);
        EXPECT_EQ(outputFiles(), QStringList { c.expected });
        EXPECT_EQ(readFile(output(c.expected)), QByteArray("result"));
        QFile::remove(output(c.expected));
    }
}

TEST_F(FileNameChangeTest, PromptIsTheRenamePrompt)
{
    renamed(QStringLiteral("report.PDF"), QStringLiteral("x"));
    // Only the prompt is shown, with an empty default text.
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("prompt"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("ファイル名の変更"));
    EXPECT_EQ(ui.shown[0].text, QString());
}

TEST_F(FileNameChangeTest, BlankAnswerChangesNothing)
{
    // Blank after trimming counts as no answer, and the file keeps its name.
    EXPECT_EQ(renamed(QStringLiteral("report.PDF"), QStringLiteral("   ")), QStringLiteral("report.PDF"));
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("report.PDF") });
}

TEST_F(FileNameChangeTest, CancelledPromptChangesNothing)
{
    // No prompt answers are scripted, so each prompt counts as cancelled.
    for (const QString& current : { QStringLiteral("report.PDF"), QStringLiteral("my report.PDF") }) {
        result(current);
        actions.Main(current);
        actions.File_Name_Change();
        EXPECT_EQ(actions.fileName(), current);
    }
    EXPECT_EQ(outputFiles(), (QStringList { QStringLiteral("my report.PDF"), QStringLiteral("report.PDF") }));
}

TEST_F(FileNameChangeTest, LongNameIsCutWithANoticeOfTheNameGiven)
{
    const QString given = QString(210, u'a') + QStringLiteral(".PDF");
    // 300 characters are cut to 210, and the notice is shown after the prompt.
    EXPECT_EQ(renamed(QStringLiteral("report.PDF"), QString(300, u'a')), given);
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].kind, QStringLiteral("notice"));
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("ファイル名が長いため短くしました : ") + given);

    // Characters replaced or percent signs dropped are no cut.
    ui.shown.clear();
    QFile::remove(output(given));
    // This text is past 128 bytes in code page 932, so the percent sign goes and the slash is
    // widened, but the length is not cut, so no notice appears.
    EXPECT_EQ(renamed(QStringLiteral("report.PDF"), QString(68, u'あ') + QStringLiteral("%a/b")),
        QString(68, u'あ') + QStringLiteral("a／b.PDF"));
    EXPECT_EQ(ui.shown.size(), 1);
}

class OverwriteTest : public FileNameChangeTest {
protected:
    // new.PDF already exists and holds "older", so renaming to "new" hits it.
    OverwriteTest()
    {
        result(QStringLiteral("report.PDF"), "report");
        result(QStringLiteral("new.PDF"), "older");
        actions.Main(QStringLiteral("report.PDF"));
    }
    // Kinds of every dialog shown so far, in order.
    QStringList shownKinds() const
    {
        QStringList kinds;
        for (const ScriptedUi::Shown& shown : ui.shown)
            kinds << shown.kind;
        return kinds;
    }
};

TEST_F(OverwriteTest, YesMovesTheOtherFileToTheTrashFirst)
{
    ui.promptAnswers = { QStringLiteral("new") };
    ui.answers = { Ui::Yes };
    actions.File_Name_Change();
    ASSERT_EQ(shownKinds(), (QStringList { QStringLiteral("prompt"), QStringLiteral("message") }));
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("同じファイルが存在します．上書きしますか"));
    EXPECT_EQ(ui.shown[1].title, QStringLiteral("確認"));
    EXPECT_EQ(ui.shown[1].buttons, int(Ui::YesNo | Ui::DefaultNo));
    EXPECT_EQ(actions.fileName(), QStringLiteral("new.PDF"));
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("new.PDF") });
    EXPECT_EQ(readFile(output(QStringLiteral("new.PDF"))), QByteArray("report"));
    // The replaced file goes to the trash rather than being deleted.
    EXPECT_EQ(readFile(trashed(QStringLiteral("new.PDF"))), QByteArray("older"));
}

TEST_F(OverwriteTest, NoBringsThePromptBack)
{
    // After No the prompt comes back, and the second answer is used.
    ui.promptAnswers = { QStringLiteral("new"), QStringLiteral("other") };
    ui.answers = { Ui::No };
    actions.File_Name_Change();
    EXPECT_EQ(
        shownKinds(), (QStringList { QStringLiteral("prompt"), QStringLiteral("message"), QStringLiteral("prompt") }));
    EXPECT_EQ(actions.fileName(), QStringLiteral("other.PDF"));
    EXPECT_EQ(outputFiles(), (QStringList { QStringLiteral("new.PDF"), QStringLiteral("other.PDF") }));
    EXPECT_EQ(readFile(output(QStringLiteral("new.PDF"))), QByteArray("older"));

    // No, then the prompt cancelled: nothing changes.
    ui.promptAnswers = { QStringLiteral("new") };
    ui.answers = { Ui::No };
    actions.File_Name_Change();
    EXPECT_EQ(actions.fileName(), QStringLiteral("other.PDF"));
    EXPECT_EQ(outputFiles(), (QStringList { QStringLiteral("new.PDF"), QStringLiteral("other.PDF") }));
    EXPECT_FALSE(QFile::exists(trashed(QStringLiteral("new.PDF"))));
}

TEST_F(OverwriteTest, ATrashThatRefusesKeepsBothFiles)
{
    // When trashing fails, the rename is abandoned; an OK-only message names new.PDF, and the
    // error log records it.
    refuseTrash();
    ui.promptAnswers = { QStringLiteral("new") };
    ui.answers = { Ui::Yes };
    actions.File_Name_Change();
    EXPECT_EQ(actions.fileName(), QStringLiteral("report.PDF"));
    EXPECT_EQ(readFile(output(QStringLiteral("report.PDF"))), QByteArray("report"));
    EXPECT_EQ(readFile(output(QStringLiteral("new.PDF"))), QByteArray("older"));
    ASSERT_EQ(ui.shown.size(), 3);
    EXPECT_EQ(ui.shown[2].buttons, int(Ui::OkOnly));
    EXPECT_TRUE(ui.shown[2].text.contains(output(QStringLiteral("new.PDF"))));
    EXPECT_TRUE(errorLog().contains(output(QStringLiteral("new.PDF"))));
}

// File names differ by letter case here, so the file follows the answer
// without a question.
TEST_F(FileNameChangeTest, AnswerInOtherLetterCaseRenamesOnACaseSensitiveFileSystem)
{
    EXPECT_EQ(renamed(QStringLiteral("report.PDF"), QStringLiteral("Report.pdf")), QStringLiteral("Report.pdf"));
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("Report.pdf") });
    // Because names differ by case, report.PDF and Report.pdf are different files, so no overwrite
    // question is asked.
    EXPECT_EQ(ui.shown.size(), 1); // the prompt alone
}

// A refused rename is shown with the file and the reason and logged, and the
// window stays on the file that exists.
TEST_F(FileNameChangeTest, RefusedRenameIsShownAndLoggedAndKeepsTheName)
{
    // Deep enough that the new name passes the longest path the system takes.
    QString deep = QStringLiteral("deep");
    // This builds a path of 100-character segments past 3950 characters; putting the 200-character
    // answer in place of report.PDF pushes it past the system's limit.
    while (deep.size() < 3950)
        deep += u'/' + QString(100, u'd');
    writeFile(deep + QStringLiteral("/report.PDF"), "report");
    result(QStringLiteral("report.PDF"), "report");
    // A directory named taken.PDF makes the rename fail.
    QDir().mkpath(output(QStringLiteral("taken.PDF")));
    const struct {
        QString folder;
        QString answer;
        QString reason;
    } cases[] = {
        { path(QStringLiteral("out")), "taken", "Is a directory" },
        { path(deep), QString(200, u'b'), "File name too long" },
        { path(QStringLiteral("out")), "gone/new", "No such file or directory" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        ui.shown.clear();
        context.settings.Output_Folder = c.folder + u'/';
        // Both gone.PDF and the folder "gone" are missing, so that rename has no source and no
        // target folder.
        const QString current
            = c.answer.startsWith(QStringLiteral("gone")) ? QStringLiteral("gone.PDF") : QStringLiteral("report.PDF");
        ui.promptAnswers = { c.answer };
        actions.Main(current);
        actions.File_Name_Change();

        EXPECT_EQ(actions.fileName(), current);
        ASSERT_EQ(ui.shown.size(), 2);
        EXPECT_EQ(ui.shown[1].buttons, int(Ui::OkOnly));
        EXPECT_TRUE(ui.shown[1].text.startsWith(QStringLiteral("ファイル名を変更できません : ") + current))
            << ui.shown[1].text.toStdString();
        EXPECT_TRUE(ui.shown[1].text.contains(c.reason)) << ui.shown[1].text.toStdString();
        // The log names the function and the full old path.
        EXPECT_TRUE(errorLog().contains(QStringLiteral("File_Name_Change : ") + c.folder + u'/' + current));
    }
    EXPECT_TRUE(QFile::exists(path(deep + QStringLiteral("/report.PDF"))));
    // Logging the refusals created R3817.ERR in out; report.PDF is untouched.
    EXPECT_EQ(outputFiles(), (QStringList { QStringLiteral("R3817.ERR"), QStringLiteral("report.PDF") }));
}

TEST_F(FileNameChangeTest, EmptyFieldAsksNothing)
{
    // With an empty path field nothing is prompted.
    actions.Main(QString());
    actions.File_Name_Change();
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(actions.fileName(), QString());
}

TEST_F(FileNameChangeTest, JobKeepsTheOldName)
{
    context.job.Job_Target = output(QStringLiteral("report.PDF"));
    renamed(QStringLiteral("report.PDF"), QStringLiteral("new"));
    // A rename does not change Job_Target.
    EXPECT_EQ(context.job.Job_Target, output(QStringLiteral("report.PDF")));
}

} // namespace
