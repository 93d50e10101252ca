/*
 * Drives Main, the program's start-up, against a temporary KRV_ROOT and checks what it leaves in
 * the context, on disk and in the scripted UI. Every test except the unregistered one first writes
 * the ID T01, and some also save an R3817.ini. start() then feeds the arguments and the job bytes
 * through a read-only buffer. Tests that hide Ghostscript pass their body to
 * runWithoutGhostscript, which may answer nothing. The body folds its checks into a bit mask that
 * the test reports afterwards, or the test is skipped.
 */
#include "startup/Startup.h"

#include "common/ErrorReport.h"
#include "platform/CodePage932.h"
#include "settings/Identity.h"
#include "settings/SettingsFile.h"
#include "support/RegisteredUser.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"
#include "support/WithoutGhostscript.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

class Startup : public TestServices {
protected:
    Startup()
        : userFolder(path(QStringLiteral("USERS/")) + Login_User_Name(services) + u'/')
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        services.folders = &context;
    }

    void saveSettings(const ConversionSettings& settings)
    {
        // The file name matches context.Settings_Path, so start-up reads what is saved here.
        Save_Settings(services, settings, userFolder + QStringLiteral("R3817.ini"));
    }

    // A context as the next run of the program starts with.
    void renewContext()
    {
        // Rebuilt in the same storage rather than replaced, so services.folders, which holds this
        // member's address, keeps pointing at the fresh context.
        context.~Context();
        new (&context) Context(services);
    }

    StartupResult start(const QStringList& arguments = {}, const QByteArray& job = {})
    {
        QBuffer input;
        // The job bytes stand for the program's standard input; an empty array means no print job.
        input.setData(job);
        input.open(QIODevice::ReadOnly);
        return Main(context, arguments, input);
    }

    ScopedEnv env;
    const QString userFolder;
    Context context { services };
};

TEST_F(Startup, UnregisteredUserIsToldWhereTheIdBelongs)
{
    const StartupResult result = start();
    EXPECT_EQ(result.end, StartupResult::End::Quit);
    EXPECT_EQ(result.exitStatus, ExitCode::NotRegistered);
    // Only the one notice is shown: it names krv_uid.dat in the user folder as the place of the
    // ID, with buttons 0.
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text,
        QStringLiteral("R3817 : ユーザーＩＤを登録してください。") + userFolder + QStringLiteral("krv_uid.dat"));
    EXPECT_EQ(ui.shown.at(0).title, QStringLiteral("確認"));
    EXPECT_EQ(ui.shown.at(0).buttons, 0);
}

TEST_F(Startup, DefaultsWithoutASettingsFile)
{
    ASSERT_TRUE(registerTestId(userFolder));
    const StartupResult result = start();
    const ConversionSettings& settings = context.settings;
    EXPECT_EQ(context.User_Folder, userFolder);
    EXPECT_EQ(context.Settings_Path, userFolder + QStringLiteral("R3817.ini"));
    EXPECT_EQ(settings.Output_Folder, userFolder + QStringLiteral("VedIdozad/"));
    // Start-up creates the default output folder, not only names it.
    EXPECT_TRUE(QFileInfo(settings.Output_Folder).isDir());
    EXPECT_EQ(errLogPath(services), settings.Output_Folder + QStringLiteral("R3817.ERR"));
    EXPECT_EQ(settings.Name_Mode, QStringLiteral("自動"));
    EXPECT_EQ(settings.Format, QStringLiteral("PDF"));
    EXPECT_EQ(settings.Compression, QStringLiteral("G3"));
    EXPECT_EQ(settings.Resolution, QStringLiteral("200"));
    EXPECT_EQ(settings.Color, QStringLiteral("mono"));
    EXPECT_EQ(settings.Pdf_Img, 0);

    // No arguments, no job: the main window opens on nothing.
    EXPECT_EQ(result.end, StartupResult::End::OpenWindow);
    EXPECT_EQ(result.fileName, QString());
    EXPECT_EQ(result.exitStatus, ExitCode::NoResult);
}

// The settings window may move the output folder after start-up: the error
// log follows at once.
TEST_F(Startup, TheErrorLogFollowsTheOutputFolderOfTheSettings)
{
    ASSERT_TRUE(registerTestId(userFolder));
    start();
    // Changing only the settings is enough. ErrorReport, here with error number 53, writes to the
    // log under the folder the settings hold now, not the one start-up made.
    context.settings.Output_Folder = path(QStringLiteral("moved/"));
    QDir().mkpath(context.settings.Output_Folder);
    ErrorReport(services, 53, QStringLiteral("d"), QStringLiteral("p"), false);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("moved/R3817.ERR"))));
    EXPECT_FALSE(QFile::exists(userFolder + QStringLiteral("VedIdozad/R3817.ERR")));
}

TEST_F(Startup, StoredSettingsAreResolved)
{
    ASSERT_TRUE(registerTestId(userFolder));
    struct Case {
        QString format;
        QString folder;
        QString expectedFormat;
        int expectedPdfImg;
        QString expectedFolder;
    };
    const QString folder = path(QStringLiteral("output"));
    // In case one, the stored word PDFimg becomes Format TIF with Pdf_Img 1, and the folder
    // without a separator gains '/'. In case two, lower-case pdfimg is kept as it is with Pdf_Img
    // 0, so the word is matched case-sensitively, and a folder already ending in '/' is left
    // alone.
    const Case cases[] = {
        { QStringLiteral("PDFimg"), folder, QStringLiteral("TIF"), 1, folder + u'/' },
        { QStringLiteral("pdfimg"), folder + u'/', QStringLiteral("pdfimg"), 0, folder + u'/' },
    };
    for (const Case& c : cases) {
        ConversionSettings stored;
        stored.Format = c.format;
        stored.Output_Folder = c.folder;
        saveSettings(stored);
        // A fresh context per case, so the values of the first case cannot carry into the second.
        renewContext();
        start();
        EXPECT_EQ(context.settings.Format, c.expectedFormat);
        EXPECT_EQ(context.settings.Pdf_Img, c.expectedPdfImg);
        EXPECT_EQ(context.settings.Output_Folder, c.expectedFolder);
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

// Without Ghostscript the settings window opens before the job is taken in,
// and what it saved holds for the job.
TEST_F(Startup, MissingGhostscriptOpensTheSettingsWindow)
{
    ASSERT_TRUE(registerTestId(userFolder));
    int opened = 0;
    const QString chosen = path(QStringLiteral("chosen"));
    // Plays the settings window. It counts its openings and leaves PDFimg and a folder without a
    // separator, as a save would, so the test sees start-up resolve them afterwards.
    const auto settingsWindow = [&] {
        ++opened;
        context.settings.Format = QStringLiteral("PDFimg");
        context.settings.Output_Folder = chosen;
    };
    context.Open_Settings = settingsWindow;
    start();
    EXPECT_EQ(opened, 0) << "Ghostscript is installed here";

    QDir().mkpath(path(QStringLiteral("empty")));
    const std::optional<int> problems = runWithoutGhostscript(
        [&] {
            renewContext();
            // Set again because the rebuilt context does not keep the hook given to the old one.
            context.Open_Settings = settingsWindow;
            start();
            const ConversionSettings& settings = context.settings;
            // Each failed check sets one bit (1 window count, 2 format, 4 folder), so a single run
            // reports all three. For example, 6 means the window opened once but neither value was
            // resolved.
            return (opened == 1 ? 0 : 1) | (settings.Format == QStringLiteral("TIF") && settings.Pdf_Img == 1 ? 0 : 2)
                | (settings.Output_Folder == chosen + u'/' && QFileInfo(chosen).isDir() ? 0 : 4);
        },
        path(QStringLiteral("empty")));
    // No value means the body could not be run without Ghostscript.
    if (!problems)
        GTEST_SKIP() << "hiding Ghostscript takes a mount namespace of our own (root)";
    EXPECT_EQ(*problems & 1, 0) << "the settings window opens once";
    EXPECT_EQ(*problems & 2, 0) << "a saved PDFimg is a TIF made into a PDF";
    EXPECT_EQ(*problems & 4, 0) << "a chosen output folder is made and ends with a separator";
}

TEST_F(Startup, PrintJobResult)
{
    ASSERT_TRUE(registerTestId(userFolder));
    QFile letter(samplePath(QStringLiteral("letter.ps")));
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    const StartupResult result = start({}, letter.readAll());
    EXPECT_EQ(result.end, StartupResult::End::OpenWindow);
    EXPECT_EQ(result.fileName, QStringLiteral("Sample_Letter.PDF"));
    EXPECT_EQ(result.path, userFolder + QStringLiteral("VedIdozad/Sample_Letter.PDF"));
    EXPECT_EQ(result.exitStatus, ExitCode::Success);
}

TEST_F(Startup, BatchEndsWithoutTheWindow)
{
    ASSERT_TRUE(registerTestId(userFolder));
    const QString target = path(QStringLiteral("results/letter.pdf"));
    // The arguments are the input file, the target path and BAT. The converted file goes to the
    // target, and the run quits instead of opening the window.
    const StartupResult result = start({ samplePath(QStringLiteral("letter.ps")), target, QStringLiteral("BAT") });
    EXPECT_EQ(result.end, StartupResult::End::Quit);
    EXPECT_EQ(result.path, target);
    EXPECT_EQ(result.exitStatus, ExitCode::Success);
}

TEST_F(Startup, ParkedJobOfAMultiJobPrintSucceeds)
{
    ASSERT_TRUE(registerTestId(userFolder));
    // Job 7 of the output printer; the user's job 8 follows it.
    env.set("R3817_QUEUE", "R3817");
    env.set("R3817_JOB_ID", "7");
    printers.ownJobs = { { 7, 8 } };
    QFile letter(samplePath(QStringLiteral("letter.ps")));
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    const StartupResult result = start({}, letter.readAll());
    // Unlike in PrintJobResult, this job ends the run without the window, and its file is named
    // 1.PDF.
    EXPECT_EQ(result.end, StartupResult::End::Quit);
    EXPECT_EQ(result.exitStatus, ExitCode::Success);
    EXPECT_TRUE(QFile::exists(userFolder + QStringLiteral("VedIdozad/1.PDF")));
}

} // namespace

namespace {

// Without Ghostscript a print job converts nothing: the user is told, the
// log has it, and the job is kept to be tried again.
TEST_F(Startup, PrintJobWithoutGhostscriptIsLoggedAndKept)
{
    ASSERT_TRUE(registerTestId(userFolder));
    const QByteArray job = sampleBytes("letter.ps");
    // Where the job is kept for a retry: the input saved under the output folder with a .PS name.
    const QString stored = userFolder + QStringLiteral("VedIdozad/Sample_Letter.PS");
    QDir().mkpath(path(QStringLiteral("empty")));
    const std::optional<int> problems = runWithoutGhostscript(
        [&] {
            const StartupResult result = start({}, job);
            // The error log is decoded from code page 932 before it is searched.
            const QString log = Cp932::decode(readFile(userFolder + QStringLiteral("VedIdozad/R3817.ERR")));
            const auto shown = [&](const QString& text) {
                return std::any_of(ui.shown.begin(), ui.shown.end(), [&](const auto& s) { return s.text == text; });
            };
            // Bits as in MissingGhostscriptOpensTheSettingsWindow: 1 for the status, 2 for the
            // notice, 4 for the log line with error 53, and 8 for the kept job's message together
            // with its bytes matching the input.
            return (result.exitStatus == ExitCode::TryAgain ? 0 : 1)
                | (shown(QStringLiteral("GSを設定してください")) ? 0 : 2)
                | (log.contains(QStringLiteral("ERR_No = 53 , GSを設定してください")) ? 0 : 4)
                | (shown(QStringLiteral("ジョブを保存しました : ") + stored) && readFile(stored) == job ? 0 : 8);
        },
        path(QStringLiteral("empty")));
    if (!problems)
        GTEST_SKIP() << "hiding Ghostscript takes a mount namespace of our own (root)";
    EXPECT_EQ(*problems & 1, 0) << "the job is to be tried again";
    EXPECT_EQ(*problems & 2, 0) << "the user is asked to set Ghostscript up";
    EXPECT_EQ(*problems & 4, 0) << "the log has a line";
    EXPECT_EQ(*problems & 8, 0) << "the user is told where the job is kept";
}

// A format word the program does not know (a damaged settings file) is
// refused before Ghostscript runs, naming the word; the job stays.
TEST_F(Startup, UnknownFormatWordIsRefusedByName)
{
    ASSERT_TRUE(registerTestId(userFolder));
    ConversionSettings settings;
    // A word start-up does not resolve, saved so that the next start reads it.
    settings.Format = QStringLiteral("P#F");
    saveSettings(settings);
    const QByteArray job = sampleBytes("letter.ps");

    const StartupResult result = start({}, job);

    EXPECT_EQ(result.exitStatus, ExitCode::NoResult);
    const QString refusal = QStringLiteral("出力形式の設定が正しくありません : P#F");
    ASSERT_FALSE(ui.shown.isEmpty());
    // The refusal is the last text shown, and the same text goes to the log.
    EXPECT_EQ(ui.shown.last().text, refusal);
    const QString log = Cp932::decode(readFile(userFolder + QStringLiteral("VedIdozad/R3817.ERR")));
    EXPECT_TRUE(log.contains(refusal)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Gs_Run"))) << "Ghostscript never ran";
    // The job is kept under the same name as when Ghostscript is missing.
    EXPECT_EQ(readFile(userFolder + QStringLiteral("VedIdozad/Sample_Letter.PS")), job);
}

} // namespace
