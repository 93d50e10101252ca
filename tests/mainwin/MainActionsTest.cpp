/*
 * Drives MainActions, the main window's logic, through the fixture's recording UI and desktop.
 * Each test writes files into the output folder, calls Main with a file name, then calls an
 * action. It then checks what the UI showed, what the desktop opened or copied, which files
 * reached the trash, and the status text. SaveTest and DeleteTest build a shown report.PDF in
 * their constructors, so their tests start from an opened file. Several tests check that an action
 * with no file, or with a missing file, runs nothing.
 */
#include "mainwin/MainActions.h"

#include "MainWindowFixture.h"
#include "platform/Ui.h"
#include "settings/SettingsFile.h"
#include "support/RecordingProgram.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <functional>

namespace {

// Adds a recording viewer program and a helper that writes per-format viewer settings.
class MainActionsTest : public MainWindowFixture {
protected:
    void configureViewer(const QString& word, const QString& command)
    {
        // The settings file name is the prefix, the format word and ".VEW", and its content is the
        // command line; for example, "PDF" gives R3817_PDF.VEW.
        writeFile(QStringLiteral("R3817_") + word + QStringLiteral(".VEW"), command.toUtf8());
    }

    // Records the arguments it was run with, so tests can compare what a viewer command passed.
    const RecordingProgram viewer { path(QStringLiteral("bin/viewer")) };
};

TEST_F(MainActionsTest, MainSelectsTheFormatAndShowsNameAndSize)
{
    // With Pdf_Img 1, a PDF file selects PDFimg. With Pdf_Img 0, a stored JPG or PDF is kept, but
    // lowercase "pdf" matches no entry and TIF is selected.
    const struct {
        int pdfImg;
        QString format;
        QString selected;
    } cases[] = { { 1, "TIF", "PDFimg" }, { 0, "JPG", "JPG" }, { 0, "PDF", "PDF" }, { 0, "pdf", "TIF" } };
    for (const auto& c : cases) {
        context.settings.Pdf_Img = c.pdfImg;
        context.settings.Format = c.format;
        // A fresh MainActions for each case, so no selection carries over from an earlier case.
        MainActions opened(context);
        opened.Main(QStringLiteral("x.PDF"));
        EXPECT_EQ(opened.format(), c.selected) << c.format.toStdString();
    }

    // 12345 bytes, so the status shows the size with a thousands separator: "12,345".
    result(QStringLiteral("report.PDF"), QByteArray(12345, 'x'));
    actions.Main(QStringLiteral("report.PDF"));
    EXPECT_EQ(actions.fileName(), QStringLiteral("report.PDF"));
    EXPECT_EQ(actions.currentPath(), output(QStringLiteral("report.PDF")));
    EXPECT_EQ(actions.status(), QStringLiteral("report.PDF = 12,345"));
}

TEST_F(MainActionsTest, WithoutResult)
{
    // An empty name leaves both the file name and the status empty.
    actions.Main(QString());
    EXPECT_EQ(actions.fileName(), QString());
    EXPECT_EQ(actions.status(), QString());

    // This is the only prompt in the test: the later actions add none, as the count of 1 below
    // checks.
    actions.show();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("ファイルがありません"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
    EXPECT_EQ(ui.shown[0].buttons, int(Ui::YesNo));

    // Save with no file only reports the output folder in the status.
    actions.save();
    EXPECT_EQ(actions.status(), QStringLiteral("not exist file ") + context.settings.Output_Folder);
    actions.mail();
    actions.quit();
    // deleteFile still returns true here, without asking anything.
    EXPECT_TRUE(actions.deleteFile());
    EXPECT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Each action first re-derives the format from the file's extension, overriding a format selected
// after Main.
TEST_F(MainActionsTest, EveryButtonFirstMatchesTheFormatToTheFile)
{
    using Button = std::function<void(MainActions&)>;
    // The five actions as callables, so every case is run through each one.
    const Button buttons[] = {
        [](MainActions& a) { a.show(); },
        [](MainActions& a) { a.mail(); },
        [](MainActions& a) { a.save(); },
        [](MainActions& a) { a.deleteFile(); },
        [](MainActions& a) { a.quit(); },
    };
    const struct {
        QString file;
        QString selected;
        QString expected;
    } cases[] = {
        { "a.TIF", "PDF", "TIF" },
        { "a.pdf", "PDF", "TIF" }, // no entry is "pdf"
        { "a.PDF", "PDFimg", "PDFimg" },
        { "a.PNG", "TIF", "PNG" },
        { "a", "JPG", "TIF" },
    };
    for (const auto& c : cases) {
        for (const Button& press : buttons) {
            // A new MainActions for each press, so one action's result cannot leak into the next.
            MainActions pressed(context);
            pressed.Main(c.file);
            pressed.selectFormat(c.selected);
            press(pressed);
            EXPECT_EQ(pressed.format(), c.expected) << c.file.toStdString();
        }
    }
}

// With nothing set for Img_View or a viewer, show hands the path to the desktop and shows no
// message.
TEST_F(MainActionsTest, ShowOpensTheFileWithTheDesktop)
{
    result(QStringLiteral("report.PDF"));
    actions.Main(QStringLiteral("report.PDF"));
    actions.show();
    EXPECT_EQ(desktop.opened, QStringList { output(QStringLiteral("report.PDF")) });
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(MainActionsTest, ShowRunsTheConfiguredViewerWithTheFileAsOneArgument)
{
    // Img_View 1, together with a viewer file for PDF, makes show run that command instead of the
    // desktop.
    context.settings.Img_View = 1;
    // The configured command splits into program and arguments, and the path, which contains a
    // space, is appended as one last argument.
    configureViewer(QStringLiteral("PDF"), viewer.path() + QStringLiteral(" --page 1"));
    result(QStringLiteral("my report.PDF"));
    actions.Main(QStringLiteral("my report.PDF"));
    actions.selectFormat(QStringLiteral("PDF"));
    actions.show();
    EXPECT_EQ(viewer.arguments(),
        (QStringList { QStringLiteral("--page"), QStringLiteral("1"), output(QStringLiteral("my report.PDF")) }));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Without a viewer of its own for the format the desktop opens the file; when
// no application opens it there either, now or once the opener has given up,
// the user is told.
TEST_F(MainActionsTest, ShowWithoutAViewerOpensOnTheDesktopOrSaysWhyNot)
{
    // One file serves all cases; actions is reused, so the recordings are cleared each time.
    result(QStringLiteral("report.PDF"));
    actions.Main(QStringLiteral("report.PDF"));
    const QString shown = output(QStringLiteral("report.PDF"));
    // openResult is what the desktop reports at once; lateResult is what it reports once the
    // opener ends.
    const struct {
        int imgView;
        int openResult;
        int lateResult;
    } cases[] = {
        { 1, Desktop::Opened, Desktop::Opened },
        { 0, Desktop::NoAssociation, Desktop::Opened },
        { 1, Desktop::Opened, Desktop::NoAssociation },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.imgView << ' ' << c.openResult << ' ' << c.lateResult);
        context.settings.Img_View = c.imgView;
        desktop.openResult = c.openResult;
        desktop.lateResult = c.lateResult;
        desktop.opened.clear();
        ui.shown.clear();
        actions.show();
        // Delivers the late result; a late failure's message can only appear after this.
        desktop.endOpener();
        // The desktop is asked exactly once in every case, including the one with Img_View 1,
        // where no viewer file exists.
        EXPECT_EQ(desktop.opened, QStringList { shown });
        // A message appears if either the immediate result or the late result is a failure.
        if (c.openResult == Desktop::Opened && c.lateResult == Desktop::Opened) {
            EXPECT_TRUE(ui.shown.isEmpty());
        } else {
            ASSERT_EQ(ui.shown.size(), 1);
            EXPECT_EQ(ui.shown[0].text, shown + QStringLiteral(" : 関連づけが設定されていません"));
        }
    }
}

TEST_F(MainActionsTest, ViewerIILooksUpPdfForPdfImg)
{
    configureViewer(QStringLiteral("PDF"), viewer.path());
    actions.Main(QStringLiteral("my report.PDF"));
    actions.selectFormat(QStringLiteral("PDFimg"));
    // The file is not written yet, so the viewer must not run.
    actions.viewerII();
    EXPECT_FALSE(viewer.ran()); // the file is missing

    result(QStringLiteral("my report.PDF"));
    actions.viewerII();
    // The PDF viewer gets the PDFimg file's path as its only argument.
    EXPECT_EQ(viewer.arguments(), QStringList { output(QStringLiteral("my report.PDF")) });
}

TEST_F(MainActionsTest, MailHandsTheFileToTheMailProgram)
{
    // A recording program at the path M5090.
    const RecordingProgram mailProgram(path(QStringLiteral("M5090")));
    actions.Main(QStringLiteral("report.PDF"));
    // This call comes before the file exists; only the second call's arguments are expected.
    actions.mail();
    result(QStringLiteral("report.PDF"));
    actions.mail();

    // The mail program is not waited for.
    ASSERT_TRUE(mailProgram.waitForRun());
    // One argument: the path, followed by "//", then the name twice, "/TRUE//".
    EXPECT_EQ(mailProgram.arguments(),
        QStringList { output(QStringLiteral("report.PDF")) + "//report.PDF/report.PDF/TRUE//" });
}

// With Bq_Main 1, mail opens a URL on the desktop. The URL is Bq_Url, "/", Bbs_Type, "_EDIT?0+",
// Bbs_Id, then the fixed tail "+-1+TOP+NEW+PUP+aaa+++&yyyy_chk=0&yyyy=".
TEST_F(MainActionsTest, MailOpensTheBoardEntryOnTheGroupwareRoad)
{
    context.settings.Bq_Main = 1;
    context.settings.Bq_Url = QStringLiteral("http://bq/cgi-bin/bq_main.cgi");
    context.settings.Bbs_Type = QStringLiteral("BBS");
    context.settings.Bbs_Id = QStringLiteral("01");
    actions.Main(QStringLiteral("report.PDF"));
    actions.mail();
    // No file yet, so nothing is opened.
    EXPECT_TRUE(desktop.opened.isEmpty());

    result(QStringLiteral("report.PDF"));
    actions.mail();
    EXPECT_EQ(desktop.opened,
        QStringList {
            QStringLiteral("http://bq/cgi-bin/bq_main.cgi/BBS_EDIT?0+01+-1+TOP+NEW+PUP+aaa+++&yyyy_chk=0&yyyy=") });
}

// Each save test starts with report.PDF, holding "report", opened in the window.
class SaveTest : public MainActionsTest {
protected:
    SaveTest()
    {
        result(QStringLiteral("report.PDF"), "report");
        actions.Main(QStringLiteral("report.PDF"));
    }
    // The settings file only exists if a save wrote it.
    bool settingsWritten() const { return QFile::exists(context.Settings_Path); }
};

TEST_F(SaveTest, CopyKeepsTheFilesExtensionAndRemembersTheFolder)
{
    // The picked name ends in .txt, but the copy keeps the file's own extension.
    ui.pickedPaths = { path(QStringLiteral("saved/copy.txt")) };
    QDir().mkpath(path(QStringLiteral("saved")));
    actions.save();

    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("file"));
    // The dialog text is the start folder and the file name joined by "|". Here it is the output
    // folder, since the test sets no Save_Folder.
    EXPECT_EQ(ui.shown[0].text, path(QStringLiteral("out|report.PDF")));
    EXPECT_EQ(
        ui.shown[0].title, QStringLiteral("(*.PDF)|*.PDF|(*.TIF)|*.TIF|(*.JPG)|*.JPG|(*.BMP)|*.BMP|すべて(*.*)|*.*"));
    EXPECT_EQ(readFile(path(QStringLiteral("saved/copy.PDF"))), QByteArray("report"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("saved/copy.txt"))));
    EXPECT_EQ(actions.fileName(), QStringLiteral("report.PDF"));

    // The new folder is kept in memory and written to the settings file, which is read back to
    // prove it.
    EXPECT_EQ(context.settings.Save_Folder, path(QStringLiteral("saved")));
    ConversionSettings stored;
    Load_Settings(services, stored, context.Settings_Path);
    EXPECT_EQ(stored.Save_Folder, path(QStringLiteral("saved")));
}

TEST_F(SaveTest, IntoTheKnownFolderTheSettingsStayUnwritten)
{
    // Saving into the folder already remembered leaves the settings file unwritten.
    context.settings.Save_Folder = path(QStringLiteral("saved"));
    QDir().mkpath(path(QStringLiteral("saved")));
    ui.pickedPaths = { path(QStringLiteral("saved/report.PDF")) };
    actions.save();
    EXPECT_EQ(ui.shown[0].text, path(QStringLiteral("saved|report.PDF")));
    EXPECT_EQ(readFile(path(QStringLiteral("saved/report.PDF"))), QByteArray("report"));
    EXPECT_FALSE(settingsWritten());
}

TEST_F(SaveTest, OverAnExistingFileOnlyWhenAnsweredYes)
{
    // writeFile returns the full path of the file it made.
    const QString target = writeFile(QStringLiteral("saved/copy.PDF"), "older");
    for (const int answer : { int(Ui::No), int(Ui::Yes) }) {
        ui.shown.clear();
        ui.answers = { answer };
        ui.pickedPaths = { target };
        actions.save();
        // The first entry is the file dialog; the second is the overwrite question, whose default
        // button is No.
        ASSERT_EQ(ui.shown.size(), 2);
        EXPECT_EQ(ui.shown[1].text, QStringLiteral("同じファイルが存在します．上書きしますか"));
        EXPECT_EQ(ui.shown[1].buttons, int(Ui::YesNo | Ui::DefaultNo));
        EXPECT_EQ(readFile(target), answer == Ui::Yes ? QByteArray("report") : QByteArray("older"));
    }
}

TEST_F(SaveTest, CancelledOrOntoItselfCopiesNothing)
{
    // No path is picked, so the dialog counts as cancelled.
    actions.save();
    // The .txt name becomes report.PDF, the shown file itself, so even with Yes as the default
    // answer nothing is copied.
    ui.pickedPaths = { output(QStringLiteral("report.txt")) };
    ui.defaultAnswer = Ui::Yes;
    actions.save();
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("report.PDF") });
    EXPECT_EQ(readFile(output(QStringLiteral("report.PDF"))), QByteArray("report"));
    EXPECT_FALSE(settingsWritten());
}

class DeleteTest : public MainActionsTest {
protected:
    // report.PDF, opened and renamed to new.PDF, with the job's PostScript
    // and the user's own files of both base names.
    DeleteTest()
    {
        // The job's target and its PostScript file both live in the output folder. The rename,
        // answered "new", makes the target new.PDF.
        context.job.Job_Target = result(QStringLiteral("report.PDF"), "report");
        context.job.Job_Ps_Path = result(QStringLiteral("report.PS"), "job");
        actions.Main(QStringLiteral("report.PDF"));
        ui.promptAnswers = { QStringLiteral("new") };
        actions.File_Name_Change();
        // Drops the rename's prompts, so each test counts only its own.
        ui.shown.clear();
        // The user's files share a base name or the extension with the window's files and must
        // survive.
        result(QStringLiteral("report.TIF"));
        result(QStringLiteral("new.txt"));
        result(QStringLiteral("other.PDF"));
    }
    // Sorted by name, as outputFiles lists them.
    const QStringList usersFiles
        = { QStringLiteral("new.txt"), QStringLiteral("other.PDF"), QStringLiteral("report.TIF") };

    // Trashed files keep their content: the renamed target and the job's PostScript file.
    void expectTrashedWindowFiles() const
    {
        EXPECT_EQ(readFile(trashed(QStringLiteral("new.PDF"))), QByteArray("report"));
        EXPECT_EQ(readFile(trashed(QStringLiteral("report.PS"))), QByteArray("job"));
    }
};

TEST_F(DeleteTest, YesTrashesTheWindowsFilesAndLeavesTheUsersOwn)
{
    ui.answers = { Ui::Yes };
    EXPECT_TRUE(actions.deleteFile());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("削除します"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
    // With DefaultNo, Enter answers No.
    EXPECT_EQ(ui.shown[0].buttons, int(Ui::YesNo | Ui::DefaultNo)) << "Enter must not delete";
    EXPECT_EQ(outputFiles(), usersFiles);
    expectTrashedWindowFiles();
    // A delete that goes through clears the window's file name.
    EXPECT_EQ(actions.fileName(), QString());
}

TEST_F(DeleteTest, NoKeepsTheWindowAndTheFiles)
{
    ui.answers = { Ui::No };
    const QStringList before = outputFiles();
    EXPECT_FALSE(actions.deleteFile());
    EXPECT_EQ(outputFiles(), before);
    // Answering No keeps the renamed name.
    EXPECT_EQ(actions.fileName(), QStringLiteral("new.PDF"));
}

TEST_F(DeleteTest, QuitOnYesTrashesTheSameFiles)
{
    ui.answers = { Ui::Yes };
    actions.quit();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("ファイルを削除します"));
    EXPECT_EQ(ui.shown[0].buttons, int(Ui::YesNo | Ui::DefaultNo)) << "Enter must not delete";
    EXPECT_EQ(outputFiles(), usersFiles);
    expectTrashedWindowFiles();
}

TEST_F(DeleteTest, QuitOnNoKeepsEverything)
{
    ui.answers = { Ui::No };
    const QStringList before = outputFiles();
    actions.quit();
    EXPECT_EQ(outputFiles(), before);
    EXPECT_FALSE(QFile::exists(trashed(QStringLiteral("new.PDF"))));
}

// Nothing is deleted for good: what the trash refuses stays, and the user
// is told which files did.
TEST_F(DeleteTest, WhatTheTrashRefusesStaysAndIsShown)
{
    refuseTrash();
    // Yes to the delete question, Ok to its report, then Yes to quit's question, Ok to its report.
    ui.answers = { Ui::Yes, Ui::Ok, Ui::Yes, Ui::Ok };
    EXPECT_TRUE(actions.deleteFile());
    // deleteFile cleared the name, so Main reopens new.PDF, and quit tries the same files again.
    actions.Main(QStringLiteral("new.PDF"));
    actions.quit();
    // Every file stays where it was; documents leaves out the error log.
    EXPECT_EQ(documents(),
        (QStringList { QStringLiteral("new.PDF"), QStringLiteral("new.txt"), QStringLiteral("other.PDF"),
            QStringLiteral("report.PS"), QStringLiteral("report.TIF") }));
    ASSERT_EQ(ui.shown.size(), 4);
    // Entries 1 and 3 are the Ok-only reports, each naming both refused paths.
    for (const int report : { 1, 3 }) {
        EXPECT_EQ(ui.shown[report].buttons, int(Ui::OkOnly));
        EXPECT_TRUE(ui.shown[report].text.contains(output(QStringLiteral("new.PDF"))));
        EXPECT_TRUE(ui.shown[report].text.contains(output(QStringLiteral("report.PS"))));
    }
    // Each refusal is logged as "Trash_File : " followed by the path.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Trash_File : ") + output(QStringLiteral("new.PDF"))));
}

TEST_F(MainActionsTest, ClipPutsThePathOnTheClipboardWithoutCheckingIt)
{
    result(QStringLiteral("report.PDF"), QByteArray(1234, 'x'));
    actions.Main(QStringLiteral("report.PDF"));
    actions.clip();
    const QString current = output(QStringLiteral("report.PDF"));
    EXPECT_EQ(desktop.clipboard, current);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("notice"));
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("clip ") + current);
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
    // The status is "Clip-ed = ", then the path, a space and the size with a thousands separator.
    EXPECT_EQ(actions.status(), QStringLiteral("Clip-ed = ") + current + QStringLiteral(" 1,234"));

    // gone.PDF does not exist, yet its path is still copied and the size shows 0.
    actions.Main(QStringLiteral("gone.PDF"));
    actions.clip();
    EXPECT_EQ(desktop.clipboard, output(QStringLiteral("gone.PDF")));
    EXPECT_EQ(
        actions.status(), QStringLiteral("Clip-ed = ") + output(QStringLiteral("gone.PDF")) + QStringLiteral(" 0"));
}

TEST_F(MainActionsTest, DoubleClickOpensTheOutputFolder)
{
    actions.openFolder();
    // The output folder is opened as stored, with the trailing slash the fixture adds.
    EXPECT_EQ(desktop.opened, QStringList { context.settings.Output_Folder });
}

TEST_F(MainActionsTest, ThePdfToolMenusFollowAnExistingTool)
{
    // Writing the tool also makes the tools folder, so the third case checks that a folder does
    // not count.
    const QString tool = writeFile(QStringLiteral("tools/ConcatPDF"), "");
    const struct {
        QString path;
        bool present;
    } cases[] = { { QString(), false }, { path(QStringLiteral("tools/none")), false },
        { path(QStringLiteral("tools")), false }, { tool, true } };
    // Only a path naming an existing file counts; empty, missing and folder paths do not.
    for (const auto& c : cases) {
        context.settings.Pdf_Ango_Soft = c.path;
        EXPECT_EQ(actions.pdfToolPresent(), c.present) << c.path.toStdString();
    }
}

TEST_F(MainActionsTest, DragCarriesTheFileAsItsOneUri)
{
    actions.Main(QStringLiteral("report.PDF"));
    // The file does not exist yet, so there is no drag data.
    EXPECT_EQ(actions.dragData(), nullptr);

    result(QStringLiteral("report.PDF"));
    const std::unique_ptr<QMimeData> data = actions.dragData();
    ASSERT_NE(data, nullptr);
    // The data has one format only and carries the file as its single local URL.
    EXPECT_EQ(data->formats(), QStringList { QStringLiteral("text/uri-list") });
    EXPECT_EQ(data->urls(), QList<QUrl> { QUrl::fromLocalFile(output(QStringLiteral("report.PDF"))) });
}

} // namespace
