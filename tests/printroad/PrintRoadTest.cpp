// Printing to the output printer for real: lp, the CUPS filters, our backend,
// R3817 run as the printing user.

#include "printroad/PrintRoad.h"
#include "printroad/RoadSupport.h"
#include "support/Samples.h"

#include <QFile>
#include <QLatin1String>

#include <cups/ipp.h>

namespace {

TEST_F(PrintRoad, PdfLandsInTheUsersOutputFolderUnderItsJobTitle)
{
    const QString ps = workFile(QStringLiteral("road.ps"), pagesPs(595, 842, 3));
    const QString pdf = work.filePath(QStringLiteral("road.pdf"));
    ASSERT_TRUE(renderPs(ps, pdf, QStringLiteral("pdfwrite")));

    const int job = lp(pdf, QStringLiteral("Road Test"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(jobState(job), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Road_Test.PDF")).size(), 3);
}

// A PDF reaches R3817 as PDF: its text stays searchable, it is named from
// its own title, and CUPS has done the page selection before.
TEST_F(PrintRoad, PdfKeepsItsTextAndIsNamedFromItsTitle)
{
    const QString pdf = workFile(QStringLiteral("text.pdf"),
        textPdf({ "Alpha page words", "Beta page words", "Gamma page words" }, QByteArray("Searchable Road")));
    const QString another = workFile(QStringLiteral("untitled.pdf"), textPdf({ "Only page words" }));

    // One after another: jobs queued together would be joined into one.
    const int whole = lp(pdf, QStringLiteral("Job Title Unused"));
    ASSERT_TRUE(waitUntilIdle());
    const int untitled = lp(another, QStringLiteral("Named By CUPS"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(jobState(whole), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(jobState(untitled), IPP_JSTATE_COMPLETED);
    const QString text = pdfText(account.outputFolder + QStringLiteral("Searchable_Road.PDF"));
    for (const char* words : { "Alpha page words", "Beta page words", "Gamma page words" })
        EXPECT_TRUE(text.contains(QLatin1String(words))) << text.toStdString();
    EXPECT_TRUE(QFile::exists(account.outputFolder + QStringLiteral("Searchable_Road.job.pdf")));
    EXPECT_TRUE(pdfText(account.outputFolder + QStringLiteral("Named_By_CUPS.PDF"))
                    .contains(QStringLiteral("Only page words")));

    const int second
        = lpAs(account, pdf, QStringLiteral("Pages"), { QStringLiteral("-o"), QStringLiteral("page-ranges=2") });
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(jobState(second), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfText(account.outputFolder + QStringLiteral("Searchable_Road (2).PDF")).simplified(),
        QStringLiteral("Beta page words"));
}

// PostScript is not made into PDF on the way: R3817 stores it as it came.
TEST_F(PrintRoad, PostScriptArrivesAsPostScript)
{
    const int job = lp(workFile(QStringLiteral("kind.ps"), pagesPs(595, 842, 2)), QStringLiteral("PostScript Kind"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(jobState(job), IPP_JSTATE_COMPLETED);
    EXPECT_TRUE(readBytes(account.outputFolder + QStringLiteral("PostScript_Kind.PS")).startsWith("%!"));
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("PostScript_Kind.PDF")).size(), 2);
}

TEST_F(PrintRoad, FailedConversionCancelsTheJobAndTheQueueGoesOn)
{
    const int broken = lp(samplePath(QStringLiteral("broken.ps")), QStringLiteral("Broken Job"));
    const int next = lp(workFile(QStringLiteral("next.ps"), pagesPs(595, 842, 1)), QStringLiteral("Next Job"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(jobState(broken), IPP_JSTATE_CANCELED);
    EXPECT_EQ(jobState(next), IPP_JSTATE_COMPLETED);
    EXPECT_FALSE(QFile::exists(account.outputFolder + QStringLiteral("Broken_Job.PDF")));
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Next_Job.PDF")).size(), 1);
}

// A document that prints as several jobs, with a print-capture file naming
// the one target: the jobs wait in the stopped queue, then run one after
// another, each seeing how many are still to come.
TEST_F(PrintRoad, JobsQueuedTogetherAreJoinedIntoTheCaptureTarget)
{
    const QString target = account.outputFolder + QStringLiteral("Joined.PDF");
    const QString captureFile = account.outputFolder + QStringLiteral("PRINT.WTR");
    ASSERT_TRUE(writeBytes(captureFile, target.toUtf8() + "\nBAT\nPDF\n"));
    account.giveToUser(captureFile);

    onQueue(QStringLiteral("cupsdisable"));
    // Told apart by their page widths: 1 page of 300, 2 of 400, 3 of 500.
    QList<int> jobs;
    for (int i = 1; i <= 3; ++i) {
        const QString ps = workFile(QStringLiteral("part%1.ps").arg(i), pagesPs(200 + 100 * i, 600, i));
        jobs << lp(ps, QStringLiteral("Part %1").arg(i));
    }
    onQueue(QStringLiteral("cupsenable"));
    ASSERT_TRUE(waitUntilIdle());

    for (int job : jobs)
        EXPECT_EQ(jobState(job), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfPageWidths(target), QList<int>({ 300, 400, 400, 500, 500, 500 }));
    const QStringList left = outputFiles();
    for (const char* jobFile : { "1.PDF", "2.PDF", "3.PDF", "mp.cnt", "PRINT.WTR" })
        EXPECT_FALSE(left.contains(QString::fromLatin1(jobFile))) << left.join(u' ').toStdString();
}

} // namespace
