/*
 * Checks pdfASecurityNotice: after the security data is saved with encryption on or off and a PDF
 * or PDF/A format is set, one notice about the unencrypted archival result is expected only when
 * PDF/A and encryption are both on and a result path is given.
 */
#include "pdfsec/PdfASecurity.h"

#include "support/PdfSecFixture.h"

namespace {

class PdfASecurityNotice : public PdfSecFixture {
protected:
    // Saves the state to the file, then clears the in-memory copy and its read flag, so the notice
    // has to read encryption back from the file.
    QList<ScriptedUi::Shown> noticesAfter(bool pdfA, bool encryptionOn, const QString& resultPath)
    {
        secured();
        context.pdfSecurity.Pdf_Ango_Chk = encryptionOn ? 1 : 0;
        EXPECT_EQ(Pdf_Security_Save(context), 0);
        context.pdfSecurity = {};
        context.pdfSecurityRead = false;
        context.settings.Format = QStringLiteral("PDF");
        context.settings.Pdf_A = pdfA ? 1 : 0;
        ui.shown.clear();
        pdfASecurityNotice(context, resultPath);
        return ui.shown;
    }
};

TEST_F(PdfASecurityNotice, TellsThatAnArchivalResultStaysUnencryptedWhileSecurityIsOn)
{
    const QString made = result(QStringLiteral("report.PDF"), "%PDF-1.7");
    const QList<ScriptedUi::Shown> shown = noticesAfter(true, true, made);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).kind, QStringLiteral("notice"));
    EXPECT_EQ(shown.at(0).text, pdfAUnencryptedText(made));
    EXPECT_TRUE(shown.at(0).text.contains(QStringLiteral("暗号化せずに")));
    EXPECT_TRUE(shown.at(0).text.contains(QStringLiteral("report.PDF")));
    // Never a window asking for a master password on the way.
    EXPECT_EQ(readFile(made), "%PDF-1.7");
}

TEST_F(PdfASecurityNotice, SaysNothingWhenEitherIsOffOrNothingWasMade)
{
    const QString made = result(QStringLiteral("report.PDF"), "%PDF-1.7");
    EXPECT_TRUE(noticesAfter(true, false, made).isEmpty());
    EXPECT_TRUE(noticesAfter(false, true, made).isEmpty());
    EXPECT_TRUE(noticesAfter(true, true, QString()).isEmpty());
}

} // namespace
