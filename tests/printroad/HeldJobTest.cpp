// A job that cannot be converted for a reason that passes is held in the
// queue with its reason, and converts when released once the cause is gone.

#include "printroad/PrintRoad.h"
#include "printroad/RoadSupport.h"
#include "support/RegisteredUser.h"
#include "support/Samples.h"

#include <QFile>

#include <cups/ipp.h>

namespace {

class HeldJob : public PrintRoad {
protected:
    void TearDown() override
    {
        if (!mounted.isEmpty())
            runProgram(QStringLiteral("umount"), { QStringLiteral("-l"), mounted });
        PrintRoad::TearDown();
    }

    // Releases the job as its user.
    int release(int jobId) const
    {
        return asUser(account, QStringLiteral("lp"),
            { QStringLiteral("-i"), queue + u'-' + QString::number(jobId), QStringLiteral("-H"),
                QStringLiteral("resume") })
            .exitCode;
    }

    QString mounted;
};

TEST_F(HeldJob, AnUnregisteredUsersJobWaitsWithItsReasonAndConvertsOnceReleased)
{
    ASSERT_TRUE(QFile::remove(account.userFolder + QStringLiteral("krv_uid.dat")));
    const int held = lp(workFile(QStringLiteral("held.ps"), pagesPs(300, 600, 2)), QStringLiteral("Held Job"));
    ASSERT_TRUE(waitUntilHeldOrDone(held));
    EXPECT_EQ(jobState(held), IPP_JSTATE_HELD);
    const QString list = jobListAs(account);
    EXPECT_TRUE(list.contains(QStringLiteral("ユーザーIDが登録されていません"))) << list.toStdString();
    EXPECT_EQ(outputFiles(), QStringList());

    // Registered, the user prints on: the held job is no part of that print.
    ASSERT_TRUE(registerTestId(account.userFolder));
    account.giveToUser(account.userFolder);
    const int next = lp(workFile(QStringLiteral("next.ps"), pagesPs(500, 600, 1)), QStringLiteral("Next Job"));
    ASSERT_TRUE(waitForJob(next));
    EXPECT_EQ(jobState(next), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Next_Job.PDF")), QList<int>({ 500 }));
    EXPECT_EQ(jobState(held), IPP_JSTATE_HELD);

    EXPECT_EQ(release(held), 0);
    ASSERT_TRUE(waitForJob(held));
    EXPECT_EQ(jobState(held), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Held_Job.PDF")), QList<int>({ 300, 300 }));
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Next_Job.PDF")), QList<int>({ 500 }));
    const QStringList left = outputFiles();
    EXPECT_FALSE(left.contains(QStringLiteral("1.PDF")) || left.contains(QStringLiteral("mp.cnt")))
        << left.join(u' ').toStdString();
}

// The output folder on a small file system that is full. Mounted for every
// process (the backend's R3817 runs outside the test), and unmounted after.
TEST_F(HeldJob, AJobThatMeetsAFullDiskWaitsAndConvertsOnceThereIsSpace)
{
    const QString folder = account.outputFolder.chopped(1);
    const Ran mount = runProgram(QStringLiteral("mount"),
        { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
            QStringLiteral("size=256k,mode=0700,uid=%1,gid=%2").arg(account.uid).arg(account.gid),
            QStringLiteral("r3817-full"), folder });
    if (mount.exitCode != 0)
        GTEST_SKIP() << "no small file system can be mounted here: " << mount.standardError.toStdString();
    mounted = folder;
    const QString filler = account.outputFolder + QStringLiteral("filler");
    writeBytes(filler, QByteArray(1024 * 1024, 'x'));
    ASSERT_GT(QFile(filler).size(), 0);

    const int job = lp(workFile(QStringLiteral("full.ps"), pagesPs(400, 600, 3)), QStringLiteral("Full Disk"));
    ASSERT_TRUE(waitUntilHeldOrDone(job));
    EXPECT_EQ(jobState(job), IPP_JSTATE_HELD);
    const QString list = jobListAs(account);
    EXPECT_TRUE(list.contains(QStringLiteral("今は変換できません"))) << list.toStdString();

    ASSERT_TRUE(QFile::remove(filler));
    EXPECT_EQ(release(job), 0);
    ASSERT_TRUE(waitForJob(job));
    EXPECT_EQ(jobState(job), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Full_Disk.PDF")), QList<int>({ 400, 400, 400 }));
}

} // namespace
