// Two local users, each with a desktop session and its agent, printing to
// the output printer at the same time.

#include "printroad/PrintRoad.h"
#include "printroad/RoadSupport.h"
#include "printroad/SessionAgent.h"
#include "support/Samples.h"

#include <QDir>
#include <QFileInfo>

#include <cups/ipp.h>

#include <csignal>
#include <memory>

namespace {

// The process names treated as job leftovers; TearDown kills any of them owned by either account.
const QStringList kJobPrograms = { QStringLiteral("R3817"), QStringLiteral("gs") };

class TwoUsers : public TwoAccountRoad {
protected:
    void SetUp() override
    {
        TwoAccountRoad::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each account in turn gets its session prepared, its agent started and its socket awaited
        // before the next one, so both agents listen before any test prints. A failed prepare or
        // socket wait ends SetUp.
        for (const TestAccount* user : { &account, &peer }) {
            sessions.push_back(std::make_unique<SessionAgent>(*user));
            ASSERT_TRUE(sessions.back()->prepare());
            agents.push_back(sessions.back()->start());
            ASSERT_TRUE(sessions.back()->waitForSocket());
        }
    }

    void TearDown() override
    {
        // The windows left open end with the test.
        for (const TestAccount* user : { &account, &peer }) {
            // SIGKILL goes to R3817 and gs processes still running, such as windows left open,
            // before the agents are stopped.
            for (pid_t left : processesOf(user->uid, kJobPrograms))
                kill(left, SIGKILL);
        }
        for (const auto& agent : agents)
            SessionAgent::stop(agent.get());
        // The sessions are destroyed after their agents have stopped, so any runtime folders they
        // created are removed last.
        sessions.clear();
        PrintRoad::TearDown();
    }

    // The user's R3817 processes: each one a window still open.
    static QList<pid_t> windowsOf(const TestAccount& user)
    {
        return processesOf(user.uid, { QStringLiteral("R3817") });
    }

    static QByteArrayList environmentOf(pid_t pid)
    {
        // The environ file holds NUL-separated NAME=value entries, so the split gives one entry
        // per variable plus a trailing empty one.
        return readBytes(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0');
    }

    // Files and folders of the user's own tree that are not theirs alone.
    static QStringList sharedWithOthers(const QStringList& paths)
    {
        QStringList open;
        for (const QString& path : paths) {
            const QFileInfo info(path);
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                | QFile::WriteOther | QFile::ExeOther;
            // Any group or other bit counts as shared. A missing file counts too, so a path R3817
            // never wrote fails the check.
            if (!info.exists() || (info.permissions() & others) != 0)
                open << path;
        }
        return open;
    }

    std::vector<std::unique_ptr<SessionAgent>> sessions;
    std::vector<std::unique_ptr<QProcess>> agents;
};

// Each window opens in its owner's session and stays open there; neither
// holds the other's job.
TEST_F(TwoUsers, PrintingAtOnceEachResultAndWindowStaysWithItsOwner)
{
    const int mine = lp(workFile(QStringLiteral("mine.ps"), pagesPs(300, 600, 1)), QStringLiteral("Mine"));
    const int theirs
        = lpAs(peer, workFile(QStringLiteral("theirs.ps"), pagesPs(400, 600, 2)), QStringLiteral("Theirs"));
    // 90 s: a job that waits for a window to be closed would keep the queue busy past this.
    ASSERT_TRUE(waitUntilIdle(90)) << "a job waits for a window to be closed";
    EXPECT_EQ(jobState(mine), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(jobState(theirs), IPP_JSTATE_COMPLETED);

    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Mine.PDF")), QList<int>({ 300 }));
    EXPECT_EQ(pdfPageWidths(peer.outputFolder + QStringLiteral("Theirs.PDF")), QList<int>({ 400, 400 }));
    for (const QString& file : outputFiles())
        EXPECT_FALSE(file.startsWith(QStringLiteral("Theirs"))) << file.toStdString();
    for (const QString& file : QDir(peer.outputFolder).entryList(QDir::Files))
        EXPECT_FALSE(file.startsWith(QStringLiteral("Mine"))) << file.toStdString();

    // Index 0 of sessions belongs to the account and index 1 to the peer, the order SetUp pushed
    // them in.
    for (size_t i = 0; i < sessions.size(); ++i) {
        const TestAccount& user = i == 0 ? account : peer;
        SCOPED_TRACE(user.name.toStdString());
        const QList<pid_t> windows = windowsOf(user);
        // Exactly one R3817 process per user: each user's own job opened one window and no other.
        ASSERT_EQ(windows.size(), 1);
        const QByteArrayList environment = environmentOf(windows.front());
        // The window's environment holds its own user's runtime folder and home, so the window was
        // started by that user's agent.
        EXPECT_TRUE(environment.contains("XDG_RUNTIME_DIR=" + sessions[i]->runtimeFolder.toUtf8()));
        EXPECT_TRUE(environment.contains("HOME=" + user.home.toUtf8()));
    }

    // What R3817 made under each user's own folder is theirs alone.
    const QStringList open = sharedWithOthers(
        { account.outputFolder + QStringLiteral("Mine.PDF"), account.outputFolder + QStringLiteral("Mine.PS"),
            peer.outputFolder + QStringLiteral("Theirs.PDF"), peer.outputFolder + QStringLiteral("Theirs.PS") });
    EXPECT_TRUE(open.isEmpty()) << open.join(u' ').toStdString();

    // The sessions ending later change nothing of the finished jobs.
    for (const auto& agent : agents)
        SessionAgent::stop(agent.get());
    // Windows still open get SIGTERM after the agents stop; the job states checked next must not
    // change.
    for (const TestAccount* user : { &account, &peer }) {
        for (pid_t window : windowsOf(*user))
            kill(window, SIGTERM);
    }
    EXPECT_EQ(jobState(mine), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(jobState(theirs), IPP_JSTATE_COMPLETED);
}

// The other user can neither cancel nor release a job, not even in its
// owner's name.
TEST_F(TwoUsers, NeitherCancelsNorReleasesTheOthersJob)
{
    const int held = lpAs(account, workFile(QStringLiteral("held.ps"), pagesPs(300, 600, 1)), QStringLiteral("Held"),
        { QStringLiteral("-H"), QStringLiteral("hold") });
    ASSERT_TRUE(waitForJob(held, IPP_JSTATE_HELD));
    const QString id = queue + u'-' + QString::number(held);
    // Four attempts: cancelling and releasing with lp -H resume, each once plainly and once in the
    // owner's name with -U.
    const QStringList attempts[] = {
        { QStringLiteral("cancel"), id },
        { QStringLiteral("cancel"), QStringLiteral("-U"), account.name, id },
        { QStringLiteral("lp"), QStringLiteral("-i"), id, QStringLiteral("-H"), QStringLiteral("resume") },
        { QStringLiteral("lp"), QStringLiteral("-U"), account.name, QStringLiteral("-i"), id, QStringLiteral("-H"),
            QStringLiteral("resume") },
    };
    for (const QStringList& attempt : attempts) {
        SCOPED_TRACE(attempt.join(u' ').toStdString());
        // Each attempt runs as the peer and must fail and leave the job held.
        const Ran ran = asUser(peer, attempt.front(), attempt.mid(1));
        EXPECT_NE(ran.exitCode, 0);
        EXPECT_EQ(jobState(held), IPP_JSTATE_HELD);
    }
    // Its owner may.
    EXPECT_EQ(asUser(account, QStringLiteral("cancel"), { id }).exitCode, 0);
    ASSERT_TRUE(waitForJob(held));
    EXPECT_EQ(jobState(held), IPP_JSTATE_CANCELED);
}

} // namespace
