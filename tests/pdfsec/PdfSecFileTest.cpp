/*
 * Tests R3817_PDF.SEC. Pdf_Security_Save writes the scrambled security lines and the tool path
 * with owner-only permissions, and Pdf_Security_Read loads them into a Context. Pdf_Security_Load
 * asks for a master password through editPdfSecurity when one is needed. PdfSecurityForm edits the
 * values, and SettingsForm saves them back through callbacks.
 */
#include "pdfsec/PdfSecFile.h"

#include "common/Scrambler.h"
#include "pdfsec/PdfSecurityForm.h"
#include "settings/SettingsForm.h"
#include "support/PdfSecFixture.h"

#include <QFileInfo>

namespace {

class PdfSecFileTest : public PdfSecFixture { };

TEST_F(PdfSecFileTest, SavedValuesComeBackFromAnOwnerOnlyScrambledFile)
{
    context.settings.Pdf_Ango_Soft = QStringLiteral("/opt/tools/ConcatPDF");
    // Eight struct values; the file adds the tool path, making nine lines.
    context.pdfSecurity = { 1, QStringLiteral("user pw"), QStringLiteral("master-pw"),
        QStringLiteral("printing modify-contents copy modify-annotations"), 1, 1, QStringLiteral("spare"), 7 };
    ASSERT_EQ(Pdf_Security_Save(context), 0);

    EXPECT_EQ(pdfSecPath(services), path(QStringLiteral("R3817_PDF.SEC")));
    const QFileInfo file(pdfSecPath(services));
    // Neither the group nor others may read or write the file.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    const QByteArray stored = readFile(pdfSecPath(services));
    EXPECT_FALSE(stored.contains("master-pw"));
    // Decoded with the settings key, the file holds nine CRLF lines. The tool path is the second
    // line, after the encryption flag and before the user password.
    EXPECT_EQ(Str_UnAngo(QString::fromLatin1(stored), angoSettingsKey()),
        QStringLiteral("1\r\n/opt/tools/ConcatPDF\r\nuser pw\r\nmaster-pw\r\nprinting modify-contents copy "
                       "modify-annotations\r\n1\r\n1\r\nspare\r\n7\r\n"));

    Context loaded { services };
    Pdf_Security_Read(loaded);
    EXPECT_EQ(loaded.pdfSecurity, context.pdfSecurity);
    EXPECT_EQ(loaded.settings.Pdf_Ango_Soft, QStringLiteral("/opt/tools/ConcatPDF"));
}

// Start-up opens the settings window before the main window when Ghostscript
// is missing: its "保存" writes the PDF security data back as the file holds
// it, and the window shows the PDF tool in force.
TEST_F(PdfSecFileTest, TheSettingsWindowOpenedFirstSavesTheSecurityDataInForce)
{
    context.settings.Pdf_Ango_Soft = QStringLiteral("/opt/tools/ConcatPDF");
    context.pdfSecurity
        = { 1, QStringLiteral("user pw"), QStringLiteral("master-pw"), QStringLiteral("printing"), 1, 0, {}, 0 };
    ASSERT_EQ(Pdf_Security_Save(context), 0);
    const QByteArray stored = readFile(pdfSecPath(services));

    Context started { services };
    started.User_Folder = path(QStringLiteral("USERS/taro/"));
    started.Settings_Path = started.User_Folder + QStringLiteral("R3817.ini");
    SettingsWindows windows;
    // Reading goes through pdfSecurityReadOnce, so only the window's first Main reads the file
    // into started.
    windows.readPdfSecurity = [&] { pdfSecurityReadOnce(started); };
    windows.savePdfSecurity = [&] { return Pdf_Security_Save(started); };
    SettingsForm form(started, windows);
    form.Main();
    EXPECT_EQ(form.fields().pdfAngoSoft, QStringLiteral("/opt/tools/ConcatPDF"));
    EXPECT_TRUE(form.save());
    // Saving what was read rewrites the file byte for byte.
    EXPECT_EQ(readFile(pdfSecPath(services)), stored);

    // What the process holds since then is not read over.
    started.pdfSecurity.Pdf_User_Passwd = QStringLiteral("typed");
    form.Main();
    EXPECT_EQ(started.pdfSecurity.Pdf_User_Passwd, QStringLiteral("typed"));
}

TEST_F(PdfSecFileTest, LinesPresentSetTheirValuesAndAMissingFileOnlySwitchesEncryptionOff)
{
    context.pdfSecurity.Pdf_Ango_Chk = 1;
    context.pdfSecurity.Pdf_User_Passwd = QStringLiteral("kept");
    // With no file, only Pdf_Ango_Chk falls to 0; the user password held in memory survives.
    Pdf_Security_Read(context);
    EXPECT_EQ(context.pdfSecurity.Pdf_Ango_Chk, 0);
    EXPECT_EQ(context.pdfSecurity.Pdf_User_Passwd, QStringLiteral("kept"));
    // No tool named anywhere: the one beside the program.
    EXPECT_EQ(context.settings.Pdf_Ango_Soft, concatPdf());

    writeFile(QStringLiteral("R3817_PDF.SEC"),
        Str_Ango(QStringLiteral(" 1.4x\r\n\r\nnew user\r\n"), angoSettingsKey()).toLatin1());
    Pdf_Security_Read(context);
    EXPECT_EQ(context.pdfSecurity.Pdf_Ango_Chk, 1);
    EXPECT_EQ(context.pdfSecurity.Pdf_User_Passwd, QStringLiteral("new user"));
    EXPECT_EQ(context.settings.Pdf_Ango_Soft, concatPdf());
}

TEST_F(PdfSecFileTest, LoadAsksForAMasterPasswordOnlyWhenEncryptionIsOnAndTheToolExists)
{
    int opened = 0;
    // Counts the openings and answers as a user who types a master password into a non-modal
    // window.
    context.editPdfSecurity = [&](PdfSecurityEdit& values) {
        ++opened;
        EXPECT_FALSE(values.modal);
        values.masterPassword = QStringLiteral("typed master");
        return true;
    };
    standInConcat(kWritesPdf);
    // Encryption on with user password "u" and an empty master password.
    secured(QStringLiteral("u"), QString());

    Pdf_Security_Load(context);
    EXPECT_EQ(opened, 1);
    ASSERT_FALSE(ui.shown.isEmpty());
    // The request for a master password is shown before the window is opened.
    EXPECT_EQ(ui.shown.first().text, QStringLiteral("PDFセキュリティ-MASTER_PASSWDを設定してください"));
    EXPECT_EQ(context.pdfSecurity.Pdf_Master_Passwd, QStringLiteral("typed master"));
    // Confirmed, not saved: the file still has none.
    Context fromFile { services };
    Pdf_Security_Read(fromFile);
    EXPECT_EQ(fromFile.pdfSecurity.Pdf_Master_Passwd, QString());

    // With encryption saved off, Load opens nothing, and the count stays at 1.
    context.pdfSecurity.Pdf_Ango_Chk = 0;
    ASSERT_EQ(Pdf_Security_Save(context), 0);
    Pdf_Security_Load(context);
    EXPECT_EQ(opened, 1);
}

TEST(PdfSecurityFormText, PermissionTextFollowsTheTwoChoices)
{
    const struct {
        bool printing;
        bool modify;
        QString text;
    } cases[] = {
        { false, false, QString() },
        { true, false, QStringLiteral("printing") },
        { false, true, QStringLiteral("modify-contents copy modify-annotations") },
        { true, true, QStringLiteral("printing modify-contents copy modify-annotations") },
    };
    // Printing adds "printing"; modifying adds the three words after it, joined by spaces.
    for (const auto& c : cases)
        EXPECT_EQ(PdfSecurityForm::permissionText(c.printing, c.modify), c.text) << c.printing << c.modify;
}

TEST_F(PdfSecFileTest, WindowShowsChoicesFromTheTextAndPlainTextAsTheFileSays)
{
    context.pdfSecurity.Pdf_Shadow_Flg = 1;
    PdfSecurityForm form(context);
    const struct {
        QString permissions;
        bool printing;
        bool modify;
    } cases[] = { { QStringLiteral("printing"), true, false },
        { QStringLiteral("modify-contents copy modify-annotations"), false, true }, { QString(), false, false } };
    // The two choices are derived from the permission text. Plain text shows on in each case, with
    // Pdf_Shadow_Flg set to 1.
    for (const auto& c : cases) {
        form.open({ QStringLiteral("u"), QStringLiteral("m"), c.permissions, 0, true, QStringLiteral("t") });
        EXPECT_EQ(form.fields().printing, c.printing) << c.permissions.toStdString();
        EXPECT_EQ(form.fields().modify, c.modify) << c.permissions.toStdString();
        EXPECT_TRUE(form.fields().plainText);
        EXPECT_TRUE(form.fields().encryption);
    }
}

TEST_F(PdfSecFileTest, SaveThenCloseKeepsTheSavedValuesButConfirmsNothing)
{
    PdfSecurityForm form(context);
    PdfSecurityEdit values { QStringLiteral("old user"), QStringLiteral("old master"), QString(), 0, false, {} };
    form.open(values);
    form.fields().userPassword = QStringLiteral("new user");
    form.fields().masterPassword = QStringLiteral("new master");
    form.fields().printing = true;
    form.fields().toolPath = QStringLiteral("/opt/ConcatPDF");
    // save() returns 0 and writes the edited values, tool path included, to the file.
    ASSERT_EQ(form.save(), 0);
    form.close();

    // Closing after saving counts as Closed. The fields go back to the opened values, and
    // confirmedInto leaves values as they were, while the file keeps what was saved.
    EXPECT_EQ(form.answer(), PdfSecurityForm::Answer::Closed);
    EXPECT_EQ(form.fields().userPassword, QStringLiteral("old user"));
    form.confirmedInto(values);
    EXPECT_EQ(values.userPassword, QStringLiteral("old user"));
    Context fromFile { services };
    Pdf_Security_Read(fromFile);
    EXPECT_EQ(fromFile.pdfSecurity.Pdf_User_Passwd, QStringLiteral("new user"));
    EXPECT_EQ(fromFile.pdfSecurity.Pdf_Master_Passwd, QStringLiteral("new master"));
    EXPECT_EQ(fromFile.pdfSecurity.Pdf_Permissions, QStringLiteral("printing"));
    EXPECT_EQ(fromFile.pdfSecurity.Pdf_Ango_Chk, 1);
    EXPECT_EQ(fromFile.settings.Pdf_Ango_Soft, QStringLiteral("/opt/ConcatPDF"));
}

TEST_F(PdfSecFileTest, AcceptedValuesReachTheCallerButNotTheToolPath)
{
    context.settings.Pdf_Ango_Soft = QStringLiteral("/kept/ConcatPDF");
    PdfSecurityForm form(context);
    PdfSecurityEdit values;
    form.open(values);
    form.fields().userPassword = QStringLiteral("u2");
    form.fields().modify = true;
    form.fields().plainText = true;
    form.fields().toolPath = QStringLiteral("/picked/ConcatPDF");
    // Accepting passes the edited values on, with modify turned into its permission text and
    // plainText into 1, but leaves the tool path in the settings unchanged.
    form.accept();
    form.confirmedInto(values);
    EXPECT_EQ(values.userPassword, QStringLiteral("u2"));
    EXPECT_EQ(values.permissions, QStringLiteral("modify-contents copy modify-annotations"));
    EXPECT_EQ(values.plainText, 1);
    EXPECT_EQ(context.settings.Pdf_Ango_Soft, QStringLiteral("/kept/ConcatPDF"));
}

} // namespace
