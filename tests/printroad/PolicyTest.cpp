// Who may do what with the output printer, tried with two local accounts:
// nobody steers another's job, a queue without the printer's policy runs no
// job in a name a client gives, and a client on another computer prints
// only in its own name, with its password, over an encrypted connection.

#include "printroad/PrintRoad.h"
#include "printroad/RoadSupport.h"
#include "support/Samples.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cups/cups.h>

#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <shadow.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class Policy : public TwoAccountRoad {
protected:
    // Runs a program as the user in a session of its own, without a
    // terminal: a password prompt fails at once instead of waiting.
    Ran detached(const TestAccount& user, const QString& program, const QStringList& arguments) const
    {
        return asUser(user, QStringLiteral("setsid"), QStringList { QStringLiteral("-w"), program } + arguments);
    }

    QStringList peerFiles() const { return QDir(peer.outputFolder).entryList(QDir::Files, QDir::Name); }

    // The job's title as the scheduler has it.
    QString jobTitle(int jobId) const
    {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        QString title;
        for (int i = 0; i < count; ++i) {
            if (jobs[i].id == jobId)
                title = QString::fromUtf8(jobs[i].title);
        }
        cupsFreeJobs(count, jobs);
        return title;
    }

    // Waits until the job is held or has ended.
    bool waitUntilHeldOrEnded(int jobId) const
    {
        using namespace std::chrono;
        const auto giveUp = steady_clock::now() + minutes(2);
        for (;;) {
            const int state = jobState(jobId);
            if (state == IPP_JSTATE_HELD || state >= IPP_JSTATE_CANCELED)
                return true;
            if (steady_clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(milliseconds(100));
        }
    }
};

// The peer tries every way to hold, release, rename and cancel the
// account's job: as itself and in the account's name (lp -U, cancel -U).
// The owner may do all of it, without a password.
TEST_F(Policy, OnlyTheOwnerHoldsReleasesChangesOrCancelsAJob)
{
    onQueue(QStringLiteral("cupsdisable"));
    const int job = lp(workFile(QStringLiteral("mine.ps"), pagesPs(300, 600, 1)), QStringLiteral("Mine"));
    ASSERT_GT(job, 0);
    const QString number = QString::number(job);
    const QString id = queue + u'-' + number;
    const QStringList asOwner = { QStringLiteral("-U"), account.name };
    const struct {
        const char* what;
        QString program;
        QStringList arguments;
    } attempts[] = {
        { "hold", QStringLiteral("lp"),
            { QStringLiteral("-i"), number, QStringLiteral("-H"), QStringLiteral("hold") } },
        { "hold in the owner's name", QStringLiteral("lp"),
            asOwner + QStringList { QStringLiteral("-i"), number, QStringLiteral("-H"), QStringLiteral("hold") } },
        { "rename in the owner's name", QStringLiteral("lp"),
            asOwner
                + QStringList { QStringLiteral("-i"), number, QStringLiteral("-o"),
                    QStringLiteral("job-name=Taken") } },
        { "cancel", QStringLiteral("cancel"), { id } },
        { "cancel in the owner's name", QStringLiteral("cancel"), asOwner + QStringList { id } },
    };
    const auto othersAreRefused = [&](int state) {
        for (const auto& attempt : attempts) {
            SCOPED_TRACE(attempt.what);
            const Ran ran = detached(peer, attempt.program, attempt.arguments);
            EXPECT_NE(ran.exitCode, 0) << ran.standardError.toStdString();
            EXPECT_EQ(jobState(job), state);
            EXPECT_EQ(jobTitle(job), QStringLiteral("Mine"));
        }
        // Releasing too, while the owner holds the job.
        const Ran released = detached(peer, QStringLiteral("lp"),
            asOwner + QStringList { QStringLiteral("-i"), number, QStringLiteral("-H"), QStringLiteral("resume") });
        EXPECT_NE(released.exitCode, 0);
        EXPECT_EQ(jobState(job), state);
    };
    othersAreRefused(IPP_JSTATE_PENDING);

    EXPECT_EQ(detached(account, QStringLiteral("lp"),
                  { QStringLiteral("-i"), number, QStringLiteral("-H"), QStringLiteral("hold") })
                  .exitCode,
        0);
    EXPECT_EQ(jobState(job), IPP_JSTATE_HELD);
    othersAreRefused(IPP_JSTATE_HELD);
    EXPECT_EQ(detached(account, QStringLiteral("lp"),
                  { QStringLiteral("-i"), number, QStringLiteral("-H"), QStringLiteral("resume") })
                  .exitCode,
        0);
    EXPECT_EQ(jobState(job), IPP_JSTATE_PENDING);
    EXPECT_EQ(detached(account, QStringLiteral("lp"),
                  { QStringLiteral("-i"), number, QStringLiteral("-o"), QStringLiteral("job-name=Renamed") })
                  .exitCode,
        0);
    EXPECT_EQ(jobTitle(job), QStringLiteral("Renamed"));
    EXPECT_EQ(detached(account, QStringLiteral("cancel"), { id }).exitCode, 0);
    EXPECT_EQ(jobState(job), IPP_JSTATE_CANCELED);
}

// A queue of the output printer added by hand (lpadmin, or a printer
// settings tool), under the scheduler's default policy, takes a job in the
// peer's name; the backend holds it instead of running it as the peer, with
// a reason that names the queue and the remedy, in the job's state and in
// the scheduler's log.
TEST_F(Policy, AQueueAddedWithoutThePolicyHoldsAJobInAGivenName)
{
    const QString outputPrinter = queue;
    const QString plain = queue + QStringLiteral("-plain");
    const auto putBack = qScopeGuard([&] {
        queue = outputPrinter;
        runProgram(QStringLiteral("lpadmin"), { QStringLiteral("-x"), plain });
    });
    const Ran added = runProgram(QStringLiteral("lpadmin"),
        { QStringLiteral("-p"), plain, QStringLiteral("-E"), QStringLiteral("-v"),
            QStringLiteral("r3817:" R3817_BIN "/R3817"), QStringLiteral("-P"),
            QStringLiteral(R3817_SOURCE "/tools/r3817.ppd") });
    ASSERT_EQ(added.exitCode, 0) << added.standardError.toStdString();
    queue = plain;

    const int job = lpAs(account, workFile(QStringLiteral("spoof.ps"), pagesPs(595, 842, 1)), QStringLiteral("Spoofed"),
        { QStringLiteral("-U"), peer.name });
    ASSERT_GT(job, 0);
    ASSERT_TRUE(waitUntilHeldOrEnded(job));
    EXPECT_EQ(jobState(job), IPP_JSTATE_HELD);
    EXPECT_EQ(peerFiles(), QStringList());

    const QString reason = QStringLiteral("キュー ") + plain + QStringLiteral(" の操作ポリシー default は");
    const QString remedy = QStringLiteral("install-printer ") + plain;
    const QString shown = QString::fromUtf8(
        runProgram(QStringLiteral("lpstat"), { QStringLiteral("-l"), QStringLiteral("-o"), plain }).standardOutput);
    EXPECT_TRUE(shown.contains(reason) && shown.contains(remedy)) << shown.toStdString();
    const QString logged = QString::fromUtf8(readBytes(QStringLiteral("/var/log/cups/error_log")));
    const QString jobLine = QStringLiteral("[Job %1] ").arg(job) + reason;
    EXPECT_TRUE(logged.contains(jobLine)) << jobLine.toStdString();
}

// A class with the output printer in it takes jobs under the class's own
// policy (here the default one): a job through the class is held too.
TEST_F(Policy, AJobThroughAClassIsHeldUnlessTheClassChecksWhoPrints)
{
    const QString outputPrinter = queue;
    const QString office = queue + QStringLiteral("-class");
    int job = -1;
    const auto putBack = qScopeGuard([&] {
        queue = outputPrinter;
        // Gone from the scheduler's history too: a backend asked about this
        // job id later finds no class behind it.
        if (job > 0)
            runProgram(QStringLiteral("cancel"), { QStringLiteral("-x"), QString::number(job) });
        runProgram(QStringLiteral("lpadmin"), { QStringLiteral("-x"), office });
    });
    ASSERT_EQ(
        runProgram(QStringLiteral("lpadmin"), { QStringLiteral("-p"), queue, QStringLiteral("-c"), office }).exitCode,
        0);
    queue = office;
    onQueue(QStringLiteral("cupsaccept"));
    onQueue(QStringLiteral("cupsenable"));

    job = lpAs(account, workFile(QStringLiteral("class.ps"), pagesPs(595, 842, 1)), QStringLiteral("Through Class"),
        { QStringLiteral("-U"), peer.name });
    ASSERT_GT(job, 0);
    ASSERT_TRUE(waitUntilHeldOrEnded(job));
    EXPECT_EQ(jobState(job), IPP_JSTATE_HELD);
    EXPECT_EQ(peerFiles(), QStringList());
    const QString shown = QString::fromUtf8(
        runProgram(QStringLiteral("lpstat"), { QStringLiteral("-l"), QStringLiteral("-o"), office }).standardOutput);
    EXPECT_TRUE(shown.contains(QStringLiteral("クラス ") + office + QStringLiteral(" の操作ポリシー default は")))
        << shown.toStdString();
}

// The server's address as another computer reaches it: its first network
// address that is not the loopback one, else the loopback address.
QString serverAddress()
{
    ifaddrs* interfaces = nullptr;
    QString found = QStringLiteral("127.0.0.1");
    if (getifaddrs(&interfaces) != 0)
        return found;
    for (const ifaddrs* one = interfaces; one; one = one->ifa_next) {
        if (one->ifa_addr && one->ifa_addr->sa_family == AF_INET && (one->ifa_flags & IFF_UP)
            && !(one->ifa_flags & IFF_LOOPBACK)) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(one->ifa_addr)->sin_addr, text, sizeof text);
            found = QString::fromLatin1(text);
            break;
        }
    }
    freeifaddrs(interfaces);
    return found;
}

// Waits until the scheduler takes connections on the address's IPP port.
bool listensOn(const QString& address)
{
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + seconds(60);
    sockaddr_in server {};
    server.sin_family = AF_INET;
    server.sin_port = htons(631);
    inet_pton(AF_INET, address.toLatin1().constData(), &server.sin_addr);
    for (;;) {
        const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
        close(probe);
        if (connected)
            return true;
        if (steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(milliseconds(200));
    }
}

// The queue shared with other computers (install-printer --shared); both
// accounts get passwords for the time of the test. Afterwards the queue is
// no longer shared, and cupsd.conf and the passwords are as they were.
class SharedOverTheNetwork : public Policy {
protected:
    void SetUp() override
    {
        Policy::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(secrets.isValid());
        configBefore = readBytes(QStringLiteral("/etc/cups/cupsd.conf"));
        for (const TestAccount* user : { &account, &peer }) {
            const spwd* entry = getspnam(user->name.toLocal8Bit().constData());
            ASSERT_NE(entry, nullptr);
            passwordsBefore << QString::fromLocal8Bit(entry->sp_pwdp);
        }
        password = QString::number(QRandomGenerator::system()->generate64(), 36)
            + QString::number(QRandomGenerator::system()->generate64(), 36);
        const QString entries = secrets.filePath(QStringLiteral("entries"));
        ASSERT_TRUE(writeBytes(entries,
            (account.name + u':' + password + u'\n' + peer.name + u':' + password + QStringLiteral("x\n")).toUtf8()));
        ASSERT_EQ(
            runProgram(QStringLiteral("chpasswd"), {}, QProcessEnvironment::systemEnvironment(), entries).exitCode, 0);
        passwordsSet = true;

        const Ran shared = installPrinter({ QStringLiteral("--shared"), queue, QStringLiteral(R3817_BIN "/R3817") });
        ASSERT_EQ(shared.exitCode, 0) << shared.standardError.toStdString();
        server = serverAddress();
        ASSERT_TRUE(listensOn(server)) << server.toStdString();
    }

    void TearDown() override
    {
        if (!queue.isEmpty() && !configBefore.isEmpty()) {
            const Ran unshared
                = installPrinter({ QStringLiteral("--not-shared"), queue, QStringLiteral(R3817_BIN "/R3817") });
            EXPECT_EQ(unshared.exitCode, 0) << unshared.standardError.toStdString();
            EXPECT_EQ(readBytes(QStringLiteral("/etc/cups/cupsd.conf")), configBefore);
        }
        if (passwordsSet) {
            const TestAccount* users[] = { &account, &peer };
            for (int i = 0; i < 2; ++i)
                runProgram(QStringLiteral("usermod"), { QStringLiteral("-p"), passwordsBefore[i], users[i]->name });
        }
        Policy::TearDown();
    }

    // remote-print as the account (the client's user), with `typed` as the
    // password it gives (none when null).
    Ran remotePrint(const QStringList& arguments, const QString& typed) const
    {
        const QString given = secrets.filePath(QStringLiteral("given"));
        writeBytes(given, typed.isNull() ? QByteArray() : typed.toUtf8() + '\n');
        return runProgram(QStringLiteral("runuser"),
            QStringList { QStringLiteral("-u"), account.name, QStringLiteral("--"), QStringLiteral("env"),
                QStringLiteral("HOME=") + account.home, QStringLiteral(R3817_REMOTE_PRINT) }
                + arguments,
            QProcessEnvironment::systemEnvironment(), given);
    }

    QTemporaryDir secrets;
    QByteArray configBefore;
    QStringList passwordsBefore;
    bool passwordsSet = false;
    QString password;
    QString server;
};

TEST_F(SharedOverTheNetwork, AClientPrintsOnlyInItsOwnNameWithItsPassword)
{
    const QString ps = workFile(QStringLiteral("remote.ps"), pagesPs(420, 600, 1, "Remote Print"));
    // Refused: no password (the local user's socket credentials or the
    // scheduler's local certificate cannot stand in for it over the
    // network), a wrong one, and the peer's name with the account's password.
    const struct {
        const char* what;
        QString host;
        QString user;
        QString typed;
    } refused[] = {
        { "no password", server, account.name, QString() },
        { "no password, loopback", QStringLiteral("127.0.0.1"), account.name, QString() },
        { "a wrong password", server, account.name, password + u'x' },
        { "the peer's name", server, peer.name, password },
    };
    for (const auto& attempt : refused) {
        SCOPED_TRACE(attempt.what);
        const Ran ran
            = remotePrint({ attempt.host, queue, attempt.user, ps, QStringLiteral("Refused") }, attempt.typed);
        EXPECT_EQ(ran.exitCode, 1) << ran.standardOutput.toStdString() << ran.standardError.toStdString();
    }
    // A client that would send the password in the clear is made to encrypt
    // first (loopback clients are trusted not to be overheard).
    if (server != QStringLiteral("127.0.0.1")) {
        const QString plainPs = workFile(QStringLiteral("plain.ps"), pagesPs(300, 600, 1, "Plain Print"));
        const Ran plain = remotePrint(
            { QStringLiteral("--plain"), server, queue, account.name, plainPs, QStringLiteral("Plain Print") },
            password);
        EXPECT_FALSE(plain.standardError.contains("asked: in the clear")) << plain.standardError.toStdString();
        // Encrypted, it may have printed; that print stands alone.
        ASSERT_TRUE(waitUntilIdle());
    }

    const Ran printed = remotePrint({ server, queue, account.name, ps, QStringLiteral("Remote Print") }, password);
    ASSERT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();
    EXPECT_TRUE(printed.standardError.contains("asked: encrypted")) << printed.standardError.toStdString();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Remote_Print.PDF")), QList<int>({ 420 }));
    EXPECT_EQ(peerFiles(), QStringList());

    // Local users still print by their socket's credentials, no password.
    const int local = lp(workFile(QStringLiteral("local.ps"), pagesPs(500, 600, 1)), QStringLiteral("Local Print"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(jobState(local), IPP_JSTATE_COMPLETED);
}

} // namespace
