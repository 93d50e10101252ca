// Cancelling a job that never ends (a PostScript loop) stops it on both
// roads, R3817 and its Ghostscript included, and the queue goes on.

#include "printroad/PrintRoad.h"
#include "printroad/RoadSupport.h"
#include "printroad/SessionAgent.h"
#include "support/Samples.h"

#include <cups/ipp.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

namespace {

const QStringList kJobPrograms = { QStringLiteral("R3817"), QStringLiteral("gs") };

class Cancel : public PrintRoad {
protected:
    void TearDown() override
    {
        // Whatever a failed stop left running ends here.
        for (pid_t left : processesOf(account.uid, kJobPrograms))
            kill(left, SIGKILL);
        SessionAgent::stop(agent.get());
        session.reset();
        PrintRoad::TearDown();
    }

    void startAgent()
    {
        session = std::make_unique<SessionAgent>(account);
        ASSERT_TRUE(session->prepare());
        agent = session->start();
        ASSERT_TRUE(session->waitForSocket());
    }

    // Waits until the job is being converted: Ghostscript runs for it.
    bool ghostscriptRuns() const
    {
        using namespace std::chrono;
        const auto giveUp = steady_clock::now() + minutes(2);
        while (processesOf(account.uid, { QStringLiteral("gs") }).isEmpty()) {
            if (steady_clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return true;
    }

    // The capture file asks for batch mode, so that R3817 ends without a
    // window in the session too.
    void cancelANeverEndingJob()
    {
        const QString target = account.outputFolder + QStringLiteral("After.PDF");
        const QString captureFile = account.outputFolder + QStringLiteral("PRINT.WTR");
        ASSERT_TRUE(writeBytes(captureFile, target.toUtf8() + "\nBAT\nPDF\n"));
        account.giveToUser(captureFile);

        const int endless = lp(workFile(QStringLiteral("loop.ps"), "%!PS\n{} loop\n"), QStringLiteral("Endless"));
        ASSERT_TRUE(waitForJob(endless, IPP_JSTATE_PROCESSING));
        ASSERT_TRUE(ghostscriptRuns());
        const int next = lp(workFile(QStringLiteral("next.ps"), pagesPs(300, 600, 2)), QStringLiteral("Next"));
        EXPECT_EQ(asUser(account, QStringLiteral("cancel"), { queue + u'-' + QString::number(endless) }).exitCode, 0);
        ASSERT_TRUE(waitUntilIdle());

        EXPECT_EQ(jobState(endless), IPP_JSTATE_CANCELED);
        EXPECT_EQ(jobState(next), IPP_JSTATE_COMPLETED);
        EXPECT_EQ(pdfPageWidths(target), QList<int>({ 300, 300 }));
        for (const QString& program : kJobPrograms)
            EXPECT_EQ(processesOf(account.uid, { program }), QList<pid_t>()) << program.toStdString() << " runs on";
    }

    std::unique_ptr<SessionAgent> session;
    std::unique_ptr<QProcess> agent;
};

TEST_F(Cancel, StopsTheJobWithoutADisplay)
{
    cancelANeverEndingJob();
}

TEST_F(Cancel, StopsTheJobInTheUsersSession)
{
    startAgent();
    cancelANeverEndingJob();
}

} // namespace
