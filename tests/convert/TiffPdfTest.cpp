/*
 * Tests conversion of TIFF images to PDF and the appending of one PDF to another. A
 * Ghostscript-rendered two-page G4 TIFF must become a PDF with the same page widths. Damaged input
 * must give Err::ToolFailed and exactly one message box, whose details (never its sentence) hold
 * the tool's own words. The same words and the command line go to the CP932 error log, and an
 * older output file and the folder stay as they were. pdfFromImage places the PDF in the output
 * folder and removes the TIFF on success and failure alike.
 */
#include "convert/TiffPdf.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/PendingOutput.h"
#include "convert/Ghostscript.h"
#include "platform/CodePage932.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>

#include <string>

namespace {

class TiffPdfTest : public TestServices {
protected:
    TiffPdfTest() { env.set("KRV_ROOT", QFile::encodeName(dir.path())); }

    // A two-page G4 TIFF rendered by Ghostscript: an A4 page, then 300 x 400 points.
    QString twoPageTiff(const QString& name)
    {
        const QString tiff = path(name);
        // With "a4" paper and 100 dpi, the first page is 595 points wide (A4); the second page's
        // 300 x 400 size comes from the PostScript itself.
        EXPECT_EQ(Gs_Run(services, writeFile(QStringLiteral("two.ps"), kTwoPagePs), tiff, QStringLiteral("a4"),
                      QStringLiteral("tiffg4 -r100")),
            0);
        return tiff;
    }

    QString errorLog() const { return Cp932::decode(readFile(errLogPath(services))); }

    QStringList files() const
    {
        // Hidden files are included and the list is sorted, so leftovers such as temporaries show
        // up and comparisons do not depend on directory order.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    ScopedEnv env;
};

} // namespace

TEST_F(TiffPdfTest, TiffBecomesAPdfOfTheSamePages)
{
    const QString tiff = twoPageTiff(QStringLiteral("two.tif"));
    const QString pdf = path(QStringLiteral("two.pdf"));

    ASSERT_EQ(Tif_To_Pdf(services, tiff, pdf), 0);
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(pdfPageWidths(pdf), (QList<int> { 595, 300 }));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(TiffPdfTest, DamagedTiffIsReportedAndLeavesTheOlderPdf)
{
    struct Case {
        const char* name;
        QByteArray tiff;
        QString toolWords;
    };
    // tiff2pdf ends with 0 on a TIFF whose image data is cut off; its error line tells.
    const Case cases[] = {
        { "not a TIFF", "II*\0garbage", QStringLiteral("Can't open input file") },
        { "image data cut off", readFile(twoPageTiff(QStringLiteral("whole.tif"))).left(400),
            QStringLiteral("TIFFReadRawStrip() failed") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shown boxes and the error log are cleared for each case, so each case's single box
        // and its log lines are checked alone.
        ui.shown.clear();
        QFile::remove(errLogPath(services));
        const QString tiff = writeFile(QStringLiteral("damaged.tif"), c.tiff);
        const QString pdf = writeFile(QStringLiteral("damaged.pdf"), "older result");

        EXPECT_EQ(Tif_To_Pdf(services, tiff, pdf), Err::ToolFailed);

        EXPECT_EQ(readFile(pdf), "older result");
        // No temporary file carrying the ".r3817-" infix may be left behind after the failure.
        EXPECT_FALSE(files().join(u' ').contains(QStringLiteral(".r3817-")));
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_FALSE(ui.shown[0].text.contains(c.toolWords));
        EXPECT_TRUE(ui.shown[0].details.contains(c.toolWords));
        const QString log = errorLog();
        EXPECT_TRUE(log.contains(QStringLiteral("Tif_To_Pdf : ")));
        // The log keeps the tool's command line: the output after -o, then the input TIFF.
        EXPECT_TRUE(log.contains(QStringLiteral(" -o ") + pdf + u' ' + tiff));
        EXPECT_TRUE(log.contains(c.toolWords));
    }
}

// The PDF goes into the output folder under the TIFF's base name, and the
// TIFF goes in every case.
TEST_F(TiffPdfTest, ImageStepMakesAPdfOfTheTiffInTheOutputFolder)
{
    // The cases run in order and share the folder. The first finds two.PDF taken and gets "two
    // (2).PDF". The second fails, answers an empty path and leaves two.PDF alone. The third
    // replaces two.PDF, so its answer is that file.
    const QString folder = path(QStringLiteral("out/"));
    const QString older = writeFile(QStringLiteral("out/two.PDF"), "older result");
    const struct {
        const char* what;
        PendingOutput::Commit mode;
        bool damaged;
        QString answer;
        QByteArray olderAfter; // "" when replaced by the two pages
    } cases[] = {
        { "under a free name", PendingOutput::Commit::AsNew, false, folder + QStringLiteral("two (2).PDF"),
            "older result" },
        { "a damaged TIFF", PendingOutput::Commit::Replace, true, QString(), "older result" },
        { "replacing", PendingOutput::Commit::Replace, false, older, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tiff
            = c.damaged ? writeFile(QStringLiteral("two.tif"), "II*\0garbage") : twoPageTiff(QStringLiteral("two.tif"));

        const QString answer = pdfFromImage(services, tiff, folder, c.mode);

        EXPECT_EQ(answer, c.answer);
        // The TIFF is removed in every case, including the damaged one.
        EXPECT_FALSE(QFile::exists(tiff));
        if (!answer.isEmpty()) {
            EXPECT_EQ(pdfPageWidths(answer), (QList<int> { 595, 300 }));
        }
        if (!c.olderAfter.isEmpty()) {
            EXPECT_EQ(readFile(older), c.olderAfter);
        }
    }
}

TEST_F(TiffPdfTest, AppendedPagesFollowTheTargetsOwn)
{
    const QString target = path(QStringLiteral("a.pdf"));
    const QString appended = path(QStringLiteral("b.pdf"));
    // Pages are given by width, with 300 as their other size, so the widths 101 and 201 tell the
    // two files' pages apart.
    writeEmptyPagesPdf(target, { 101, 102 }, 300);
    writeEmptyPagesPdf(appended, { 201, 202, 203 }, 300);
    const QByteArray appendedBytes = readFile(appended);

    ASSERT_EQ(Pdf_Append(services, target, appended), 0);

    // The appended file's pages follow the target's own pages in their original order.
    EXPECT_EQ(pdfPageWidths(target), (QList<int> { 101, 102, 201, 202, 203 }));
    EXPECT_EQ(readFile(appended), appendedBytes);
    EXPECT_EQ(files(), (QStringList { QStringLiteral("a.pdf"), QStringLiteral("b.pdf") })) << "no temporary remains";
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(TiffPdfTest, DamagedAppendedPdfLeavesTheTargetAsItWas)
{
    const QString target = path(QStringLiteral("a.pdf"));
    writeEmptyPagesPdf(target, { 101, 102 }, 300);
    const QByteArray targetBytes = readFile(target);
    const QString appended = writeFile(QStringLiteral("b.pdf"), "%PDF-1.4\nnothing but damage\n");

    EXPECT_EQ(Pdf_Append(services, target, appended), Err::ToolFailed);

    EXPECT_EQ(readFile(target), targetBytes);
    // After a failure, only the error log R3817.ERR is added; no temporary file remains.
    EXPECT_EQ(files(), (QStringList { QStringLiteral("R3817.ERR"), QStringLiteral("a.pdf"), QStringLiteral("b.pdf") }));
    ASSERT_EQ(ui.shown.size(), 1);
    // The log line names the target and the appended file, joined by " <- ".
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Pdf_Append : ") + target + QStringLiteral(" <- ") + appended));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("b.pdf")));
}
