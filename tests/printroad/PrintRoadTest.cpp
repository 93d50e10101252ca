// Printing to the output printer for real: lp, the CUPS filters, our backend,
// R3817 run as the printing user.

#include "printroad/PrintRoad.h"
#include "printroad/RoadSupport.h"
#include "support/Samples.h"

#include <QFile>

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
