/*
 * Tests SettingsForm, the window over the settings file. Main reads the file into context.settings
 * and fills SettingsFormFields from it, from the viewer files and from the installed printer
 * queues. save writes the fields back and shows a message naming any file it could not write. The
 * other slots add or remove desktop entries, open download pages, start the mail program or call
 * the optional windows of SettingsWindows. The fixture points the context at USERS/taro/R3817.ini
 * and moves the XDG data and config folders into the test folder. ui.answers scripts the yes/no
 * replies, and ui.shown records each message shown.
 */
#include "settings/SettingsForm.h"

#include "common/DesktopEntry.h"
#include "common/Scrambler.h"
#include "platform/CodePage932.h"
#include "platform/testing/ScriptedProcesses.h"
#include "settings/Launchers.h"
#include "settings/SettingsFile.h"
#include "support/RecordingProgram.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class SettingsFormTest : public TestServices {
protected:
    SettingsFormTest()
    {
        // User_Folder ends with a slash, so the settings path and the default output folder are
        // formed by simple appending.
        context.User_Folder = path(QStringLiteral("USERS/taro/"));
        context.Settings_Path = context.User_Folder + QStringLiteral("R3817.ini");
        // The XDG folders decide where sendToLinkPath puts the Open With entry (data/applications)
        // and where user-dirs.dirs is read (config), so no test touches the real home.
        env.set("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        env.set("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
    }

    // Writes the settings file: the lines joined by CR LF, no final line end.
    void writeSettings(const QStringList& lines) const
    {
        writeFile(QStringLiteral("USERS/taro/R3817.ini"), Cp932::encode(lines.join(QStringLiteral("\r\n"))));
    }
    QStringList settingsLines() const
    {
        return Cp932::decode(readFile(context.Settings_Path)).split(QStringLiteral("\r\n"));
    }
    // Twelve lines as a user's first save writes them, with `line` (from 1) set to `text`.
    static QStringList lines12With(int line, const QString& text)
    {
        QStringList lines
            = { QStringLiteral("/out"), QStringLiteral("手動"), QStringLiteral("PDF"), QStringLiteral("G3"),
                  QStringLiteral("200"), QStringLiteral("color"), QStringLiteral("lp1"), QStringLiteral("0"),
                  QStringLiteral("0"), QStringLiteral("する"), QStringLiteral("a@b.jp"), QStringLiteral("0") };
        lines[line - 1] = text;
        return lines;
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ScriptedUi::Shown& shown : ui.shown)
            texts << shown.text;
        return texts;
    }

    ScopedEnv env;
    // The context is built on the fixture's services, so the form sees the scripted ui, printers
    // and desktop.
    Context context { services };
    SettingsWindows windows;
};

// The defaults are automatic naming, PDF, G3, 200 and mono, with every check box off. The output
// folder is a subfolder of the user folder; Main creates it and already puts it into
// context.settings before any save.
TEST_F(SettingsFormTest, WithoutASettingsFileTheWindowShowsTheDefaultsAndSaveWritesThem)
{
    SettingsForm form(context, windows);
    form.Main();

    const SettingsFormFields& fields = form.fields();
    EXPECT_EQ(fields.caption, QStringLiteral("設定:") + context.Settings_Path);
    EXPECT_EQ(QStringList({ fields.nameMode, fields.format, fields.compression, fields.resolution, fields.color }),
        QStringList({ QStringLiteral("自動"), QStringLiteral("PDF"), QStringLiteral("G3"), QStringLiteral("200"),
            QStringLiteral("mono") }));
    EXPECT_EQ(fields.nameFep, QString());
    EXPECT_EQ(fields.printer, QString());
    EXPECT_FALSE(fields.autoConv || fields.imgView || fields.mailToCheck || fields.fileDate);
    const QString outputFolder = context.User_Folder + QStringLiteral("VedIdozad");
    EXPECT_EQ(fields.outputFolder, outputFolder);
    EXPECT_EQ(context.settings.Output_Folder, outputFolder);
    EXPECT_TRUE(QFileInfo(outputFolder).isDir());
    EXPECT_EQ(fields.sendToCaption, QStringLiteral("登録"));
    EXPECT_EQ(fields.bbsType, QString());

    EXPECT_TRUE(form.save());
    const QStringList lines = settingsLines();
    // A first save writes all 24 lines; the printer, name input and mail lines stay empty.
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines.mid(0, 12),
        QStringList({ outputFolder, QStringLiteral("自動"), QStringLiteral("PDF"), QStringLiteral("G3"),
            QStringLiteral("200"), QStringLiteral("mono"), QString(), QStringLiteral("0"), QStringLiteral("0"),
            QString(), QString(), QStringLiteral("0") }));
    // Index 13 is File_Date, written as "0"; index 18 is Bbs_Type, written empty.
    EXPECT_EQ(lines.at(13), QStringLiteral("0"));
    EXPECT_EQ(lines.at(18), QString());
    EXPECT_TRUE(ui.shown.isEmpty());

    // Opened again, it shows what was saved.
    SettingsForm again(context, windows);
    again.Main();
    EXPECT_EQ(again.fields().format, QStringLiteral("PDF"));
    EXPECT_EQ(again.fields().resolution, QStringLiteral("200"));
}

// With no output printer chosen the window proposes the one the installation
// added; a chosen one stays, and the file changes only when saved.
TEST_F(SettingsFormTest, WithoutAPrinterChosenTheInstalledOutputPrinterIsProposed)
{
    // Two queues have the model R3817, and the proposal is the queue named "R3817". With only a
    // queue of another make, nothing is proposed.
    printers.queues = { { QStringLiteral("office"), QStringLiteral("HP LaserJet"), QStringLiteral("ipp://hp/ipp") },
        { QStringLiteral("R3817-2"), QStringLiteral("R3817"), QStringLiteral("r3817:/opt/R3817") },
        { QStringLiteral("R3817"), QStringLiteral("R3817"), QStringLiteral("r3817:/usr/bin/R3817") } };
    writeSettings(lines12With(7, QString()));
    SettingsForm form(context, windows);
    form.Main();
    EXPECT_EQ(form.fields().printer, QStringLiteral("R3817"));
    EXPECT_EQ(settingsLines().value(6), QString());
    EXPECT_TRUE(form.save());
    EXPECT_EQ(settingsLines().value(6), QStringLiteral("R3817"));

    writeSettings(lines12With(7, QStringLiteral("office")));
    SettingsForm chosen(context, windows);
    chosen.Main();
    EXPECT_EQ(chosen.fields().printer, QStringLiteral("office"));

    printers.queues = { { QStringLiteral("office"), QStringLiteral("HP LaserJet"), QStringLiteral("ipp://hp/ipp") } };
    writeSettings(lines12With(7, QString()));
    SettingsForm none(context, windows);
    none.Main();
    EXPECT_EQ(none.fields().printer, QString());
    EXPECT_TRUE(ui.shown.isEmpty());
}

// Each value is shown as it is in force, also one that is none of its list's
// entries, and "保存" of what was not touched writes the file as it was.
TEST_F(SettingsFormTest, EveryValueIsShownAsItIsAndAnUntouchedSaveWritesItBack)
{
    using F = SettingsFormFields;
    // Each case names either a text field through list or a check box through check, the other
    // pointer being null. The value shown is compared as text, with a check box as "1" or "0".
    // Values outside the form's lists, such as PCX, LZW or "auto", are shown as they stand.
    struct Case {
        int line;
        QString text;
        QString F::*list; // the field that shows it, a text
        bool F::*check; // or a check box
        QString shown; // the text, or "1" / "0" for a check box
    };
    const Case cases[] = {
        { 1, QStringLiteral("/srv/out put"), &F::outputFolder, nullptr, QStringLiteral("/srv/out put") },
        { 2, QStringLiteral("手動"), &F::nameMode, nullptr, QStringLiteral("手動") },
        { 2, QStringLiteral("auto"), &F::nameMode, nullptr, QStringLiteral("auto") },
        { 3, QStringLiteral("PDF"), &F::format, nullptr, QStringLiteral("PDF") },
        { 3, QStringLiteral("PDFimg"), &F::format, nullptr, QStringLiteral("PDFimg") },
        { 3, QStringLiteral("PDFIMG"), &F::format, nullptr, QStringLiteral("PDFIMG") },
        { 3, QStringLiteral("PCX"), &F::format, nullptr, QStringLiteral("PCX") },
        { 3, QString(), &F::format, nullptr, QString() },
        { 4, QStringLiteral("G4"), &F::compression, nullptr, QStringLiteral("G4") },
        { 4, QStringLiteral("LZW"), &F::compression, nullptr, QStringLiteral("LZW") },
        { 5, QStringLiteral("72"), &F::resolution, nullptr, QStringLiteral("72") },
        { 5, QStringLiteral("150"), &F::resolution, nullptr, QStringLiteral("150") },
        { 6, QStringLiteral("mono"), &F::color, nullptr, QStringLiteral("mono") },
        { 6, QStringLiteral("gray"), &F::color, nullptr, QStringLiteral("gray") },
        { 7, QStringLiteral("lp 2"), &F::printer, nullptr, QStringLiteral("lp 2") },
        { 8, QStringLiteral("1"), nullptr, &F::autoConv, QStringLiteral("1") },
        { 9, QStringLiteral("1"), nullptr, &F::imgView, QStringLiteral("1") },
        // The viewer is used only for a 1: the box shows it off and keeps the 2.
        { 9, QStringLiteral("2"), nullptr, &F::imgView, QStringLiteral("0") },
        { 10, QStringLiteral("なし"), &F::nameFep, nullptr, QStringLiteral("なし") },
        // The rename prompt's own word for the Japanese input method.
        { 10, QStringLiteral("日本語"), &F::nameFep, nullptr, QStringLiteral("日本語") },
        { 10, QString(), &F::nameFep, nullptr, QString() },
        { 11, QStringLiteral("a@b.jp"), &F::mailTo, nullptr, QStringLiteral("a@b.jp") },
        { 12, QStringLiteral("1"), nullptr, &F::mailToCheck, QStringLiteral("1") },
        { 12, QStringLiteral("3"), nullptr, &F::mailToCheck, QStringLiteral("0") },
        { 14, QStringLiteral("1"), nullptr, &F::fileDate, QStringLiteral("1") },
        { 14, QStringLiteral("2"), nullptr, &F::fileDate, QStringLiteral("1") },
        { 15, QStringLiteral("/usr/bin/ConcatPDF"), &F::pdfAngoSoft, nullptr, QStringLiteral("/usr/bin/ConcatPDF") },
        { 19, QStringLiteral("FAQ"), &F::bbsType, nullptr, QStringLiteral("FAQ") },
        { 19, QString(), &F::bbsType, nullptr, QString() },
        { 20, QStringLiteral("01_2026"), &F::bbsId, nullptr, QStringLiteral("01_2026") },
        { 21, QString(), &F::bbsPosition, nullptr, QString() },
        { 21, QStringLiteral("最下"), &F::bbsPosition, nullptr, QStringLiteral("最下") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.text.toStdString());
        // Twelve lines are added to the twelve, giving the full 24. The address, "spare" and "AAA"
        // are not empty, so loading does not replace them with defaults and the bytes can compare
        // equal after saving.
        QStringList lines = lines12With(1, QStringLiteral("/out"));
        lines << QString() << QStringLiteral("0") << QString()
              << QStringLiteral("https://bq.example/cgi-bin/bq_main.cgi") << QString() << QString() << QString()
              << QString() << QString() << QStringLiteral("spare") << QStringLiteral("0") << QStringLiteral("AAA");
        lines[c.line - 1] = c.text;
        writeSettings(lines);
        const QByteArray before = readFile(context.Settings_Path);
        // The settings are reset before each load, so no value of the previous case survives in
        // the context.
        context.settings = ConversionSettings();
        Load_Settings(services, context.settings, context.Settings_Path);

        SettingsForm form(context, windows);
        form.Main();
        const SettingsFormFields& fields = form.fields();
        EXPECT_EQ(c.list ? fields.*c.list : QString::number(int(fields.*c.check)), c.shown);
        EXPECT_TRUE(form.save());
        // Saving without touching a field reproduces the file byte for byte, even a 2 shown as an
        // unchecked box or a format none of the lists knows.
        EXPECT_EQ(readFile(context.Settings_Path), before);
    }
    EXPECT_TRUE(ui.shown.isEmpty());
}

// A file of an older, shorter layout: the lines it lacks show the defaults.
TEST_F(SettingsFormTest, LinesPastTheEndOfTheFileShowTheDefaults)
{
    writeSettings({ QStringLiteral("/out"), QStringLiteral("手動"), QStringLiteral("TIF") });
    SettingsForm form(context, windows);
    form.Main();
    const SettingsFormFields& fields = form.fields();
    EXPECT_EQ(QStringList({ fields.nameMode, fields.format, fields.compression, fields.resolution, fields.color }),
        QStringList({ QStringLiteral("手動"), QStringLiteral("TIF"), QStringLiteral("G3"), QStringLiteral("200"),
            QStringLiteral("mono") }));
    EXPECT_TRUE(form.save());
    EXPECT_EQ(settingsLines().mid(0, 6),
        QStringList({ QStringLiteral("/out"), QStringLiteral("手動"), QStringLiteral("TIF"), QStringLiteral("G3"),
            QStringLiteral("200"), QStringLiteral("mono") }));
}

TEST_F(SettingsFormTest, SaveKeepsAutoConvWritesBqMainZeroAndKeepsThePasswordScrambled)
{
    QStringList lines(24, QString());
    lines[0] = path(QStringLiteral("out"));
    lines[7] = QStringLiteral("1"); // Auto_Conv
    // The password is stored scrambled with the settings key, as Save_Settings writes it, and the
    // form must show it unscrambled.
    lines[17] = Str_Ango(QStringLiteral("himitsu"), angoSettingsKey());
    lines[22] = QStringLiteral("1"); // Bq_Main
    writeSettings(lines);
    Load_Settings(services, context.settings, context.Settings_Path);

    SettingsForm form(context, windows);
    form.Main();
    EXPECT_TRUE(form.fields().autoConv);
    EXPECT_TRUE(form.fields().bqMain);
    EXPECT_EQ(form.fields().bqPwd, QStringLiteral("himitsu"));
    form.fields().autoConv = false;

    EXPECT_TRUE(form.save());
    const QStringList saved = settingsLines();
    ASSERT_EQ(saved.size(), 24);
    EXPECT_EQ(saved.at(7), QStringLiteral("1"));
    EXPECT_EQ(saved.at(22), QStringLiteral("0"));
    // The password is scrambled again on saving: it reads back as "himitsu", and the clear text
    // appears nowhere in the file.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-p]{14,}$")).match(saved.at(17)).hasMatch());
    EXPECT_EQ(Str_UnAngo(saved.at(17), angoSettingsKey()), QStringLiteral("himitsu"));
    EXPECT_FALSE(readFile(context.Settings_Path).contains("himitsu"));
    EXPECT_EQ(context.settings.Bq_Main, 0);
    EXPECT_EQ(context.settings.Auto_Conv, 1);
}

TEST_F(SettingsFormTest, TheViewerTextIsWrittenForTheChosenFormatAndClearingItDeletesTheFile)
{
    SettingsForm form(context, windows);
    form.Main();
    // Choosing PNG loads that format's viewer text, which is empty because there is no
    // R3817_PNG.VEW yet.
    form.formatChosen(QStringLiteral("PNG"));
    EXPECT_EQ(form.fields().viewer, QString());
    form.fields().viewer = QStringLiteral("/usr/bin/eog");
    EXPECT_TRUE(form.save());
    const QString viewerFile = path(QStringLiteral("R3817_PNG.VEW"));
    // The viewer file lies in the program folder and holds only the path, with no line end.
    EXPECT_EQ(readFile(viewerFile), QByteArray("/usr/bin/eog"));

    form.Main();
    EXPECT_EQ(form.fields().format, QStringLiteral("PNG"));
    EXPECT_EQ(form.fields().viewer, QStringLiteral("/usr/bin/eog"));
    form.fields().viewer.clear();
    EXPECT_TRUE(form.save());
    // Saving an empty viewer text deletes the viewer file instead of writing an empty one.
    EXPECT_FALSE(QFile::exists(viewerFile));
}

TEST_F(SettingsFormTest, PdfAIsStoredAsPdfWithItsOwnLineAndShownAgain)
{
    // Starting from TIF proves that choosing PDF/A, not the file, makes the later lines appear.
    writeSettings(lines12With(3, QStringLiteral("TIF")));
    SettingsForm form(context, windows);
    form.Main();
    ASSERT_TRUE(SettingsForm::kFormats.contains(QStringLiteral("PDF/A")));
    form.formatChosen(QStringLiteral("PDF/A"));
    form.fields().viewer = QStringLiteral("/usr/bin/evince");
    EXPECT_TRUE(form.save());

    // Older programs read the 24 lines: a PDF.
    const QStringList lines = settingsLines();
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines.at(2), QStringLiteral("PDF"));
    EXPECT_EQ(lines.at(24), QStringLiteral("1"));
    EXPECT_EQ(readFile(path(QStringLiteral("R3817_PDF.VEW"))), QByteArray("/usr/bin/evince"));
    EXPECT_TRUE(pdfAChosen(context.settings));

    form.Main();
    EXPECT_EQ(form.fields().format, QStringLiteral("PDF/A"));
    EXPECT_EQ(form.fields().viewer, QStringLiteral("/usr/bin/evince"));
    // Back to PDF: the file has its 24 lines again.
    form.formatChosen(QStringLiteral("PDF"));
    EXPECT_TRUE(form.save());
    EXPECT_EQ(settingsLines().size(), 24);
    EXPECT_FALSE(pdfAChosen(context.settings));
}

TEST_F(SettingsFormTest, AFailedWriteIsNamedAndSaveAnswersFalse)
{
    // A plain file where a folder is expected makes both writes fail. In the first case the
    // settings file lies under it. In the second case the program folder is that file, so the
    // settings file is written but the viewer file R3817_PDF.VEW is not.
    writeFile(QStringLiteral("blocked"), "a file where a folder should be");
    struct Case {
        QString settingsPath;
        QString programFolder;
        QString named;
    };
    const Case cases[] = {
        { path(QStringLiteral("blocked/R3817.ini")), dir.path(), path(QStringLiteral("blocked/R3817.ini")) },
        { context.Settings_Path, path(QStringLiteral("blocked")), path(QStringLiteral("blocked/R3817_PDF.VEW")) },
    };
    for (const Case& c : cases) {
        // The list is cleared for each case, so last() is this case's message.
        ui.shown.clear();
        context.Settings_Path = c.settingsPath;
        services.programFolder = c.programFolder;
        SettingsForm form(context, windows);
        form.Main();
        form.fields().viewer = QStringLiteral("/usr/bin/evince");
        EXPECT_FALSE(form.save());
        ASSERT_FALSE(ui.shown.isEmpty());
        // The message is a fixed text, a colon and a line break, followed by the full path of the
        // file that could not be written.
        EXPECT_EQ(ui.shown.last().text, QStringLiteral("保存できませんでした :\n") + c.named);
    }
}

TEST_F(SettingsFormTest, SendToTwiceCreatesThenRemovesTheOpenWithEntry)
{
    SettingsForm form(context, windows);
    form.Main();
    // The entry's file name has spaces in it; sendToLinkPath must give exactly this path in the
    // redirected data folder.
    const QString link = path(QStringLiteral("data/applications/R3817_ TIF PDF Tavrin.desktop"));
    ASSERT_EQ(sendToLinkPath(services), link);

    // The answers are used in order: No for the first sendTo, which then leaves everything as it
    // was, and Yes for the second and third.
    ui.answers = { Ui::No, Ui::Yes, Ui::Yes };
    form.sendTo();
    EXPECT_FALSE(QFile::exists(link));
    EXPECT_EQ(form.fields().sendToCaption, QStringLiteral("登録"));

    form.sendTo();
    EXPECT_EQ(ui.shown.last().text, QStringLiteral("エクスプローラ「送る」アイコンを登録します"));
    ASSERT_TRUE(QFile::exists(link));
    EXPECT_EQ(form.fields().sendToCaption, QStringLiteral("削除"));
    const QString exec = desktopEntryValue(link, QStringLiteral("Exec"));
    // Exec runs this very program, and " %f" passes one file per run.
    EXPECT_EQ(desktopExecWords(exec), QStringList { QCoreApplication::applicationFilePath() });
    EXPECT_TRUE(exec.endsWith(QStringLiteral(" %f"))) << exec.toStdString();
    // MimeType is a list separated by semicolons; the four types checked must all be in it.
    const QStringList types = desktopEntryValue(link, QStringLiteral("MimeType")).split(u';');
    for (const char* type : { "application/postscript", "application/pdf", "image/tiff", "text/plain" })
        EXPECT_TRUE(types.contains(QLatin1String(type))) << type;

    // Main again sets the caption from whether the entry exists, so the third sendTo removes the
    // entry.
    form.Main();
    EXPECT_EQ(form.fields().sendToCaption, QStringLiteral("削除"));
    form.sendTo();
    EXPECT_EQ(ui.shown.last().text, QStringLiteral("エクスプローラ「送る」アイコンを削除します"));
    EXPECT_FALSE(QFile::exists(link));
    EXPECT_EQ(form.fields().sendToCaption, QStringLiteral("登録"));
}

// The hidden entry with which the installation offers R3817 under "Open
// With" opens the same types as the user's own "Open With" entry, one file
// per run.
TEST_F(SettingsFormTest, TheInstalledEntryOpensWhatTheOpenWithEntryOpens)
{
    const QString link = path(QStringLiteral("link.desktop"));
    // sendToLinkCreate returns 0 when it has written the entry at the path given.
    ASSERT_EQ(sendToLinkCreate(services, link), 0);
    const QString installed = QStringLiteral(R3817_INSTALLED_DESKTOP_ENTRY);
    // The installed entry, whose path comes from the build, must offer the same MIME types as the
    // user's entry and start the installed program with " %f".
    EXPECT_EQ(
        desktopEntryValue(installed, QStringLiteral("MimeType")), desktopEntryValue(link, QStringLiteral("MimeType")));
    EXPECT_EQ(desktopEntryValue(installed, QStringLiteral("Exec")),
        QStringLiteral(R3817_INSTALLED_PROGRAM) + QStringLiteral(" %f"));
    EXPECT_EQ(desktopEntryValue(installed, QStringLiteral("Icon")), QStringLiteral("r3817"));
}

TEST_F(SettingsFormTest, TheDesktopIconIsAnExecutableEntryMadeOnlyAfterYes)
{
    env.set("HOME", QFile::encodeName(path(QStringLiteral("home"))));
    // The desktop folder comes from user-dirs.dirs, with $HOME replaced by the HOME set above, so
    // the icon lies under home/デスクトップ.
    writeFile(QStringLiteral("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
    const QString icon = path(QStringLiteral("home/デスクトップ/R3817_ TIF PDF Tavrin.desktop"));
    SettingsForm form(context, windows);

    // The first desktopIcon gets No and creates nothing; the second gets Yes, shows its message
    // and then writes the entry.
    ui.answers = { Ui::No, Ui::Yes };
    form.desktopIcon();
    EXPECT_FALSE(QFile::exists(icon));
    form.desktopIcon();
    EXPECT_EQ(ui.shown.last().text, QStringLiteral("デスクトップにアイコンを作成します"));
    ASSERT_TRUE(QFile::exists(icon));
    // The entry is made executable and runs this program.
    EXPECT_TRUE(QFileInfo(icon).isExecutable());
    EXPECT_EQ(desktopExecWords(desktopEntryValue(icon, QStringLiteral("Exec"))),
        QStringList { QCoreApplication::applicationFilePath() });
}

TEST_F(SettingsFormTest, WindowsOfOtherPartsAreCalledWhenGivenAndOtherwiseSaySo)
{
    // Without windows, each of the four slots shows a message, in the order called, and the
    // printer field stays "lp1".
    SettingsForm without(context, windows);
    without.fields().printer = QStringLiteral("lp1");
    without.pickPrinter();
    without.ghostscriptSetup();
    without.pdfSecuritySettings();
    without.pdfSecurityTool();
    EXPECT_EQ(shownTexts(),
        QStringList({ QStringLiteral("プリンタ選択 はまだ使えません"), QStringLiteral("GS-Setup はまだ使えません"),
            QStringLiteral("PDFセキュリティ設定 はまだ使えません"),
            QStringLiteral("PDFセキュリティ はまだ使えません") }));
    EXPECT_EQ(without.fields().printer, QStringLiteral("lp1"));

    ui.shown.clear();
    QStringList asked;
    QStringList chosen = { QStringLiteral("lp2"), QString() };
    windows.choosePrinter = [&](const QString& current) {
        asked << current;
        return chosen.takeFirst();
    };
    // Main asks ghostscriptFound and shows the "GS-Setup を実行してください" message when it answers false.
    windows.ghostscriptFound = [] { return false; };
    SettingsForm with(context, windows);
    with.Main();
    EXPECT_EQ(shownTexts(), QStringList { QStringLiteral("GS-Setup を実行してください") });
    with.fields().printer = QStringLiteral("lp1");
    // choosePrinter gets the current printer each time: "lp1" first, then "lp2" as chosen. Its
    // second answer is empty, and an empty answer leaves the field at "lp2".
    with.pickPrinter();
    with.pickPrinter();
    EXPECT_EQ(asked, QStringList({ QStringLiteral("lp1"), QStringLiteral("lp2") }));
    EXPECT_EQ(with.fields().printer, QStringLiteral("lp2"));
}

TEST_F(SettingsFormTest, TheMailRowStartsTheMailProgramWithoutAFile)
{
    // Write_Script puts the mail program into the folder the form looks in; the path it returns is
    // the expected command.
    const QString mailProgram = Write_Script(path(QStringLiteral("M5090")));
    ScriptedProcesses scripted;
    services.processes = &scripted;
    SettingsForm form(context, windows);
    // The program is started detached, with its path as the only word of the command and no file
    // argument.
    form.mailProgram();
    ASSERT_EQ(scripted.calls.size(), 1);
    EXPECT_EQ(scripted.calls.first().command, QStringList { mailProgram });
    EXPECT_TRUE(scripted.calls.first().detached);
}

TEST_F(SettingsFormTest, DownloadPagesOpenOnlyAfterYes)
{
    SettingsForm form(context, windows);
    // The answers are used in order: No for the first downloadAdobe opens nothing, and the next
    // two Yes answers open one page each.
    ui.answers = { Ui::No, Ui::Yes, Ui::Yes };
    form.downloadAdobe();
    form.downloadAdobe();
    form.downloadXChange();
    EXPECT_EQ(desktop.opened, QStringList({ adobeReaderPage(), pdfXChangePage() }));
    EXPECT_EQ(ui.shown.last().text, QStringLiteral("Free PDF pdf-xchange.com ダウンロードページを開きます"));

    // KRV_ADOBE_READER_URL, when set, replaces the Adobe Reader page.
    env.set("KRV_ADOBE_READER_URL", "http://localhost/reader");
    EXPECT_EQ(adobeReaderPage(), QStringLiteral("http://localhost/reader"));
}

} // namespace
