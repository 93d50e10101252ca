#include "mainwin/FileNameChange.h"

#include "MainWindowFixture.h"

#include <QFile>

namespace {

struct CleanCase {
    QString text;
    int caseMode;
    QString expected;
    QString cleaned; // what the text argument holds afterwards
};

TEST(File_Name_Clean, ReplacesAndCuts)
{
    const QString a130 = QString(130, u'a');
    const QString wide61 = QString(61, u'あ'); // 122 bytes
    const QString wide64 = QString(64, u'あ'); // 128 bytes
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

class FileNameChangeTest : public MainWindowFixture {
protected:
    // Renames `current` (a file holding "result") with the answer typed in
    // the prompt; answers the name the path field shows.
    QString renamed(const QString& current, const QString& answer)
    {
        result(current);
        ui.promptAnswers = { answer };
        actions.Main(current);
        actions.File_Name_Change();
        return actions.fileName();
    }
};

TEST_F(FileNameChangeTest, AnswersBecomeCleanNamesWithTheExtension)
{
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
        { "report.PDF", QString(250, u'a'), QString(210, u'a') },
        { "report.PDF", QString(68, u'あ') + "％%", QString(68, u'あ') + ".PDF" },
        { "ab", "cd", "cd" },
        { "ab", "cd.txt", "cd.txt." },
        // Past 255 bytes the name is cut before its extension.
        { "report.PDF", QString(100, u'あ'), QString(83, u'あ') + ".PDF" },
        { "report.PDF", QString(100, u'あ') + ".pdf", QString(83, u'あ') + ".pdf" },
        { "ab", QString(100, u'あ'), QString(85, u'あ') },
        // Cut to 210 characters first, the name has lost its extension.
        { "report.PDF", QString(250, u'あ'), QString(85, u'あ') },
        { "report.PDF", ".hidden", "．hidden.PDF" },
        { "report.PDF", "a\tb", "ab.PDF" },
    };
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
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("prompt"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("ファイル名の変更"));
    EXPECT_EQ(ui.shown[0].text, QString());
}

TEST_F(FileNameChangeTest, BlankAnswerChangesNothing)
{
    EXPECT_EQ(renamed(QStringLiteral("report.PDF"), QStringLiteral("   ")), QStringLiteral("report.PDF"));
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("report.PDF") });
}

TEST_F(FileNameChangeTest, BackingOutKeepsACleanNameAndCleansAnotherOne)
{
    result(QStringLiteral("report.PDF"));
    actions.Main(QStringLiteral("report.PDF"));
    actions.File_Name_Change();
    EXPECT_EQ(actions.fileName(), QStringLiteral("report.PDF"));

    result(QStringLiteral("my report.PDF"));
    actions.Main(QStringLiteral("my report.PDF"));
    actions.File_Name_Change();
    EXPECT_EQ(actions.fileName(), QStringLiteral("my_report.PDF"));
    EXPECT_EQ(outputFiles(), (QStringList { QStringLiteral("my_report.PDF"), QStringLiteral("report.PDF") }));
}

TEST_F(FileNameChangeTest, ExistingFileOfTheNewNameIsReplacedWithoutAQuestion)
{
    result(QStringLiteral("new.PDF"), "older");
    EXPECT_EQ(renamed(QStringLiteral("report.PDF"), QStringLiteral("new")), QStringLiteral("new.PDF"));
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("new.PDF") });
    EXPECT_EQ(readFile(output(QStringLiteral("new.PDF"))), QByteArray("result"));
    EXPECT_EQ(ui.shown.size(), 1); // the prompt alone
}

// File names differ by letter case here, so the file follows the answer.
TEST_F(FileNameChangeTest, AnswerInOtherLetterCaseRenamesOnACaseSensitiveFileSystem)
{
    EXPECT_EQ(renamed(QStringLiteral("report.PDF"), QStringLiteral("Report.pdf")), QStringLiteral("Report.pdf"));
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("Report.pdf") });
}

TEST_F(FileNameChangeTest, FieldShowsTheNewNameEvenWhenTheFileIsMissing)
{
    ui.promptAnswers = { QStringLiteral("new") };
    actions.Main(QStringLiteral("gone.PDF"));
    actions.File_Name_Change();
    EXPECT_EQ(actions.fileName(), QStringLiteral("new.PDF"));
    EXPECT_EQ(outputFiles(), QStringList());
}

TEST_F(FileNameChangeTest, EmptyFieldAsksNothing)
{
    actions.Main(QString());
    actions.File_Name_Change();
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(actions.fileName(), QString());
}

TEST_F(FileNameChangeTest, JobAndOpenedNameKeepTheOldName)
{
    context.job.Job_Target = output(QStringLiteral("report.PDF"));
    renamed(QStringLiteral("report.PDF"), QStringLiteral("new"));
    EXPECT_EQ(context.job.Job_Target, output(QStringLiteral("report.PDF")));
    EXPECT_EQ(actions.openedBaseName(), QStringLiteral("report"));
}

} // namespace
