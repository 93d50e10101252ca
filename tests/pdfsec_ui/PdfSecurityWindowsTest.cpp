/*
 * Drives the Pop_PWD_PDF password window and the Pop_Pdf_concat tool setup window, finding
 * controls by object name. A zero-delay timer plays the user; it fires only once the window's Main
 * call is running the event loop, and Main then returns the outcome. PdfSecurityEdit values go
 * into the password window and come back changed only when the user confirms. Save writes to the
 * settings file instead, which a fresh Context reads back. Messages go through the fixture's ui:
 * its answers list scripts replies, and its shown list records what appeared.
 */
#include "pdfsec/ui/Pop_PWD_PDF.h"
#include "pdfsec/ui/Pop_Pdf_concat.h"

#include "pdfsec/PdfSecFile.h"
#include "support/PdfSecFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class PopPwdPdfTest : public PdfSecFixture {
protected:
    // Opens the window on the values; `act` plays the user while it is shown.
    bool edit(PdfSecurityEdit& values, const std::function<void()>& act)
    {
        // The window is the timer's context object, so act runs on the GUI thread after Main has
        // started its event loop.
        QTimer::singleShot(0, &window, act);
        return window.Main(values);
    }

    template <typename T> T* control(const char* name) const { return window.findChild<T*>(QLatin1String(name)); }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    QCheckBox* check(const char* name) const { return control<QCheckBox>(name); }
    void click(const char* name) const { control<QPushButton>(name)->click(); }

    Pop_PWD_PDF window { context };
};

TEST_F(PopPwdPdfTest, EnterInTheUserPasswordBoxConfirmsTheTypedValues)
{
    PdfSecurityEdit values { QStringLiteral("old"), QStringLiteral("master"), QStringLiteral("printing"), 0, false,
        QStringLiteral("PDFセキュリティ設定") };
    const bool confirmed = edit(values, [&] {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("PDFセキュリティ設定"));
        EXPECT_TRUE(check("printing_")->isChecked());
        EXPECT_FALSE(check("modify_contents_")->isChecked());
        EXPECT_TRUE(check("Check_PDF_ANGO_CHK")->isChecked());
        EXPECT_FALSE(check("Check_PDF_ANGO_CHK")->isEnabled());
        EXPECT_EQ(box("PDF_USER_PASSWD_")->echoMode(), QLineEdit::Password);
        check("modify_contents_")->setChecked(true);
        box("PDF_USER_PASSWD_")->setText(QStringLiteral("new"));
        // Return in the user password box confirms the window and closes it, taking the typed
        // values.
        QTest::keyClick(box("PDF_USER_PASSWD_"), Qt::Key_Return);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(values.userPassword, QStringLiteral("new"));
    // The permission words come back space-separated in the order printing, modify-contents, copy,
    // modify-annotations.
    EXPECT_EQ(values.permissions, QStringLiteral("printing modify-contents copy modify-annotations"));
}

TEST_F(PopPwdPdfTest, SaveThenCloseStoresTheValuesButConfirmsNothing)
{
    PdfSecurityEdit values { QStringLiteral("old"), QStringLiteral("master"), QString(), 0, true, QStringLiteral("t") };
    const bool confirmed = edit(values, [&] {
        box("PDF_MASTER_PASSWD_")->setText(QStringLiteral("new master"));
        check("printing_")->setChecked(true);
        // Command4 saves to the settings file and Command3 closes. Closing is not a confirmation,
        // so values keeps the old master password while the file holds the new one.
        click("Command4");
        click("Command3");
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(values.masterPassword, QStringLiteral("master"));
    // A new Context reads the settings file back, showing that the save reached it.
    Context fromFile { services };
    Pdf_Security_Read(fromFile);
    EXPECT_EQ(fromFile.pdfSecurity.Pdf_Master_Passwd, QStringLiteral("new master"));
    EXPECT_EQ(fromFile.pdfSecurity.Pdf_Permissions, QStringLiteral("printing"));
}

TEST_F(PopPwdPdfTest, PasswordsShowInPlainTextAsTheStoredFlagSays)
{
    // Pdf_Shadow_Flg 1 makes the window open with Check_view ticked, so the passwords show as
    // plain text; unticking it hides them again.
    context.pdfSecurity.Pdf_Shadow_Flg = 1;
    PdfSecurityEdit values { QStringLiteral("u"), QStringLiteral("m"), QString(), 0, true, QStringLiteral("t") };
    edit(values, [&] {
        EXPECT_TRUE(check("Check_view")->isChecked());
        EXPECT_EQ(box("PDF_MASTER_PASSWD_")->echoMode(), QLineEdit::Normal);
        check("Check_view")->setChecked(false);
        EXPECT_EQ(box("PDF_USER_PASSWD_")->echoMode(), QLineEdit::Password);
        box("PDF_USER_PASSWD_")->setText(QStringLiteral("changed"));
        // Command2 puts the boxes back to the values the window opened with, so "changed" becomes
        // "u" again.
        click("Command2");
        EXPECT_EQ(box("PDF_USER_PASSWD_")->text(), QStringLiteral("u"));
        // Closing without confirming leaves values as they came in.
        EXPECT_TRUE(window.close());
    });
    EXPECT_EQ(values.userPassword, QStringLiteral("u"));
}

TEST_F(PopPwdPdfTest, ToolSetupFindsTheBundledTool)
{
    standInConcat(kWritesPdf);
    context.settings.Pdf_Ango_Soft = concatPdf();
    Pop_Pdf_concat setup(context);
    // The single scripted Yes answers the question asked while the setup runs.
    ui.answers = { Ui::Yes };
    QTimer::singleShot(0, &setup, [&] {
        // Both Command6 buttons start disabled in this setup.
        EXPECT_FALSE(setup.findChild<QPushButton*>(QStringLiteral("Command6_1"))->isEnabled());
        EXPECT_FALSE(setup.findChild<QPushButton*>(QStringLiteral("Command6_2"))->isEnabled());
        setup.findChild<QPushButton*>(QStringLiteral("Command7"))->click();
        setup.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    setup.Main();
    // After Command7 and Command1, exactly one notice has been shown, reading "設置済み".
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("設置済み"));
}

} // namespace
