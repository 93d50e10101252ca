// The output printer shared by two local users, each printing as
// themselves; neither has it as their default printer.

#include "printroad/PrintRoad.h"
#include "printroad/RoadSupport.h"
#include "printroad/SessionAgent.h"
#include "support/Samples.h"

#include <QDir>
#include <QFile>

#include <cups/ipp.h>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class SharedQueue : public TwoAccountRoad {
protected:
    void SetUp() override
    {
        TwoAccountRoad::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setOtherDefault(account);
        setOtherDefault(peer);
    }

    QStringList peerFiles() const { return QDir(peer.outputFolder).entryList(QDir::Files, QDir::Name); }

    QString errorLog() const
    {
        return QString::fromLocal8Bit(readBytes(account.outputFolder + QStringLiteral("R3817.ERR")));
    }
};

// The user's three jobs are told apart by their page widths: 1 page of 300,
// 2 of 400, 3 of 500; the peer's job has one page of 350.
TEST_F(SharedQueue, OneUsersJobsQueuedTogetherBecomeOneFileAndAnotherUsersJobStaysItsOwn)
{
    onQueue(QStringLiteral("cupsdisable"));
    QList<int> jobs;
    for (int i = 1; i <= 3; ++i) {
        const QString ps = workFile(QStringLiteral("part%1.ps").arg(i), pagesPs(200 + 100 * i, 600, i));
        jobs << lp(ps, QStringLiteral("Part %1").arg(i));
        if (i == 1)
            jobs << lpAs(peer, workFile(QStringLiteral("peer.ps"), pagesPs(350, 600, 1)), QStringLiteral("Peer Job"));
    }
    onQueue(QStringLiteral("cupsenable"));
    ASSERT_TRUE(waitUntilIdle());

    for (int job : jobs)
        EXPECT_EQ(jobState(job), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Part_3.PDF")),
        QList<int>({ 300, 400, 400, 500, 500, 500 }));
    EXPECT_EQ(pdfPageWidths(peer.outputFolder + QStringLiteral("Peer_Job.PDF")), QList<int>({ 350 }));
    const QStringList left = outputFiles();
    for (const char* jobFile : { "1.PDF", "2.PDF", "3.PDF", "mp.cnt", "Part_1.PDF", "Part_2.PDF" })
        EXPECT_FALSE(left.contains(QString::fromLatin1(jobFile))) << left.join(u' ').toStdString();
    EXPECT_FALSE(peerFiles().contains(QStringLiteral("1.PDF")));
}

// The first job of a print parks its part while the second is held; the
// second is then cancelled. The user's next print stands alone, and the
// part is kept under its own title and logged.
TEST_F(SharedQueue, APartOfAPrintThatFailedHalfwayIsNeverJoinedIntoTheNext)
{
    onQueue(QStringLiteral("cupsdisable"));
    const int first = lp(workFile(QStringLiteral("first.ps"), pagesPs(300, 600, 1)), QStringLiteral("Broken Print"));
    const int second = lpAs(account, workFile(QStringLiteral("second.ps"), pagesPs(400, 600, 2)),
        QStringLiteral("Broken Print"), { QStringLiteral("-H"), QStringLiteral("hold") });
    onQueue(QStringLiteral("cupsenable"));
    ASSERT_TRUE(waitForJob(first));
    ASSERT_TRUE(outputFiles().contains(QStringLiteral("1.PDF"))) << outputFiles().join(u' ').toStdString();
    EXPECT_EQ(asUser(account, QStringLiteral("cancel"), { queue + u'-' + QString::number(second) }).exitCode, 0);

    const int next = lp(workFile(QStringLiteral("next.ps"), pagesPs(500, 600, 1)), QStringLiteral("Next Print"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(jobState(next), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Next_Print.PDF")), QList<int>({ 500 }));
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Broken_Print.PDF")), QList<int>({ 300 }));
    const QStringList left = outputFiles();
    EXPECT_FALSE(left.contains(QStringLiteral("1.PDF")) || left.contains(QStringLiteral("mp.cnt")))
        << left.join(u' ').toStdString();
    EXPECT_TRUE(errorLog().contains(account.outputFolder + QStringLiteral("Broken_Print.PDF")))
        << errorLog().toStdString();
}

// "lp -U" naming the peer: the scheduler refuses the job, or runs it as
// the one who really printed. The peer's output folder stays empty and
// nothing knocks at the peer's session agent (here the test listens there).
TEST_F(SharedQueue, AJobSubmittedInAnotherUsersNameNeverReachesThem)
{
    SessionAgent session(peer);
    ASSERT_TRUE(session.prepare());
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(session.socketPath);
    std::memcpy(address.sun_path, path.constData(), path.size() + 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(lchown(path.constData(), peer.uid, peer.gid), 0);

    const QString ps = workFile(QStringLiteral("spoof.ps"), pagesPs(595, 842, 1));
    const Ran spoofed = asUser(account, QStringLiteral("lp"),
        { QStringLiteral("-U"), peer.name, QStringLiteral("-d"), queue, QStringLiteral("-t"), QStringLiteral("Spoofed"),
            ps });
    ASSERT_TRUE(waitUntilIdle());

    EXPECT_EQ(peerFiles(), QStringList()) << spoofed.standardOutput.toStdString();
    EXPECT_LT(accept(listener, nullptr, nullptr), 0);
    EXPECT_EQ(errno, EAGAIN);
    close(listener);
    // The one who printed may print, in their own name, without a password.
    const int own = lp(ps, QStringLiteral("Own Name"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(jobState(own), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Own_Name.PDF")).size(), 1);
}

} // namespace
