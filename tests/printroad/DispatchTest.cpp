// Documents given to R3817 on the command line are printed to the output
// printer and come back through it as one PDF named after the document.

#include "common/ExitCodes.h"
#include "printroad/PrintRoad.h"
#include "printroad/RoadSupport.h"
#include "support/Samples.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Each test starts with the account's default printer set to another queue by setOtherDefault, so
// any dispatch that switched the default and did not switch it back shows in defaultPrinter().
class Dispatch : public PrintRoad {
protected:
    // The user's default printer is another queue, which every dispatch
    // must leave as it found it.
    void SetUp() override
    {
        PrintRoad::SetUp();
        // The base SetUp may skip or fail fatally before the account is ready; setting its default
        // printer then would act on an account that is not prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        setOtherDefault(account);
    }

    // An office document made by LibreOffice from a text or CSV source.
    QString officeDocument(const QString& source, const QByteArray& text, const QString& filter)
    {
        const QString sourcePath = workFile(source, text);
        const Ran soffice = runProgram(QStringLiteral("soffice"),
            { QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"),
                work.path(), sourcePath });
        // The converted file takes the source's base name and the filter's part before the first
        // colon, e.g. Letter.txt with "docx:MS Word 2007 XML" gives Letter.docx in the work
        // folder.
        const QString document
            = work.filePath(QFileInfo(source).completeBaseName() + u'.' + filter.section(u':', 0, 0));
        // EXPECT rather than ASSERT: the path is returned even when LibreOffice made nothing, and
        // its error output explains why.
        EXPECT_TRUE(QFile::exists(document)) << soffice.standardError.toStdString();
        return document;
    }

    QByteArray defaultPrinter() const
    {
        return asUser(account, QStringLiteral("lpstat"), { QStringLiteral("-d") }).standardOutput.trimmed();
    }
};

TEST_F(Dispatch, EachDocumentTypeComesBackAsOnePdfOfItsName)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice renders the office documents";
    const QString pdf = work.filePath(QStringLiteral("Pages.pdf"));
    // Two A4 pages (595 by 842 points) as a PDF, made through Ghostscript's pdfwrite device.
    ASSERT_TRUE(renderPs(workFile(QStringLiteral("pages.ps"), pagesPs(595, 842, 2)), pdf, QStringLiteral("pdfwrite")));
    const QString png = work.filePath(QStringLiteral("Picture.png"));
    ASSERT_TRUE(renderPs(workFile(QStringLiteral("picture.ps"), pagesPs(300, 200, 1)), png, QStringLiteral("png16m")));
    const struct {
        QString document;
        qsizetype pages;
    } documents[] = {
        { officeDocument(QStringLiteral("Memo.txt"), "A memo\nin two lines\n", QStringLiteral("odt")), 1 },
        { officeDocument(QStringLiteral("Letter.txt"), "Dear reader\n", QStringLiteral("docx:MS Word 2007 XML")), 1 },
        { officeDocument(QStringLiteral("Sheet.csv"), "Item,Count\nPens,3\nPaper,500\n", QStringLiteral("xlsx")), 1 },
        { pdf, 2 },
        { png, 1 },
    };

    EXPECT_EQ(defaultPrinter(), "system default destination: " + otherQueue.toUtf8());
    for (const auto& [document, pages] : documents) {
        SCOPED_TRACE(document.toStdString());
        // Each document is given to R3817 directly, with an empty second argument and BAT, as the
        // account's user.
        const Ran ran
            = asUser(account, QStringLiteral(R3817_BIN "/R3817"), { document, QString(), QStringLiteral("BAT") });
        EXPECT_EQ(ran.exitCode, ExitCode::Success) << ran.standardError.toStdString();
        // The document travels through the print queue, so the result PDF exists only once the
        // scheduler is idle.
        EXPECT_TRUE(waitUntilIdle());
        // The result is named after the document, e.g. Memo.odt comes back as Memo.PDF in the
        // output folder.
        const QString result = account.outputFolder + QFileInfo(document).completeBaseName() + QStringLiteral(".PDF");
        EXPECT_EQ(pdfPageWidths(result).size(), pages);
        const QStringList left = outputFiles();
        // Only result PDFs may stay: no PRINT.WTR, mp.cnt or MULTI.CNT, and no file whose name
        // starts with a digit.
        for (const QString& jobFile : left)
            EXPECT_FALSE(jobFile == QStringLiteral("PRINT.WTR") || jobFile == QStringLiteral("mp.cnt")
                || jobFile == QStringLiteral("MULTI.CNT") || jobFile.front().isDigit())
                << left.join(u' ').toStdString();
        EXPECT_EQ(defaultPrinter(), "system default destination: " + otherQueue.toUtf8());
    }
}

} // namespace
