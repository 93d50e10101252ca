/*
 * Tests MainActions::pdfSecurity on a file opened with Main, using the external tools the fixture
 * installs. editPdfSecurity is replaced so it counts windows and returns confirmed instead of
 * opening one. The status reports "Security" followed by the outcome. The file changes only when
 * the window confirms and the tool succeeds.
 */
#include "mainwin/MainActions.h"

#include "support/PdfSecFixture.h"

namespace {

class PdfSecurityMenuTest : public PdfSecFixture {
protected:
    PdfSecurityMenuTest()
    {
        secured();
        // Each call counts one window; its return value decides whether the settings were
        // confirmed.
        context.editPdfSecurity = [this](PdfSecurityEdit&) {
            ++windows;
            return confirmed;
        };
    }

    int windows = 0;
    bool confirmed = true;
    MainActions actions { context };
};

TEST_F(PdfSecurityMenuTest, TheMenuEncryptsAPdfNameAfterTheWindow)
{
    standInConcat(kWritesPdf);
    result(QStringLiteral("report.PDF"), "%PDF-1.4 plain");
    actions.Main(QStringLiteral("report.PDF"));

    actions.pdfSecurity();

    EXPECT_EQ(windows, 1);
    EXPECT_EQ(actions.status(), QStringLiteral("Security OK"));
    // The tool's output line comes before the original content, showing the file was replaced by
    // what the tool wrote.
    EXPECT_EQ(readFile(actions.currentPath()), "%PDF-1.7 made\n%PDF-1.4 plain");
}

TEST_F(PdfSecurityMenuTest, AWindowLeftWithoutConfirmingEncryptsNothingAndSaysSo)
{
    standInConcat(kWritesPdf);
    result(QStringLiteral("report.PDF"), "%PDF-1.4 plain");
    actions.Main(QStringLiteral("report.PDF"));
    confirmed = false;

    actions.pdfSecurity();

    EXPECT_EQ(windows, 1);
    EXPECT_EQ(actions.status(), QStringLiteral("Security キャンセル"));
    // Without confirmation, the tool never touches the file.
    EXPECT_EQ(readFile(actions.currentPath()), "%PDF-1.4 plain");
}

TEST_F(PdfSecurityMenuTest, OnlyANameEndingInUpperCasePdfIsTaken)
{
    standInConcat(kWritesPdf);
    result(QStringLiteral("report.pdf"), "%PDF-1.4 plain");
    actions.Main(QStringLiteral("report.pdf"));
    const QString before = actions.status();

    actions.pdfSecurity();

    // A lowercase ".pdf" name opens no window and leaves the status as Main set it.
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(actions.status(), before);
    EXPECT_EQ(readFile(actions.currentPath()), "%PDF-1.4 plain");
}

TEST_F(PdfSecurityMenuTest, AFailureSaysNgAndKeepsTheFile)
{
    standInConcat(kFails);
    // Both tools fail, so the status says NG whichever one is tried.
    standInDecrypt(kFails);
    result(QStringLiteral("report.PDF"), "%PDF-1.4 plain");
    actions.Main(QStringLiteral("report.PDF"));

    actions.pdfSecurity();

    EXPECT_EQ(actions.status(), QStringLiteral("Security NG"));
    EXPECT_EQ(readFile(actions.currentPath()), "%PDF-1.4 plain");
}

TEST_F(PdfSecurityMenuTest, AnArchivalPdfIsNeverEncryptedAndTheUserIsTold)
{
    standInConcat(kWritesPdf);
    // The pdfaid metadata marks the file as archival.
    const QByteArray archival = "%PDF-1.7\n<x:xmpmeta><rdf:Description pdfaid:part=\"2\" pdfaid:conformance=\"B\"/>";
    result(QStringLiteral("report.PDF"), archival);
    actions.Main(QStringLiteral("report.PDF"));
    // Clears earlier prompts, so only the refusal message is counted.
    ui.shown.clear();

    actions.pdfSecurity();

    EXPECT_EQ(windows, 0);
    EXPECT_EQ(actions.status(), QStringLiteral("Security NG"));
    EXPECT_EQ(readFile(actions.currentPath()), archival);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(ui.shown.at(0).text.contains(QStringLiteral("PDF/A"))) << ui.shown.at(0).text.toStdString();
}

} // namespace
