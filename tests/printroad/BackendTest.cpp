// The backend run directly, as CUPS runs it, with a stand-in for R3817.

#include "printroad/RoadSupport.h"
#include "printroad/StandIn.h"
#include "printroad/TestAccount.h"
#include "support/RegisteredUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <cups/backend.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Backend : public ::testing::Test {
protected:
    Backend()
    {
        writeBytes(job, pagesPs(595, 842, 1, "Backend Job"));
        QFile::setPermissions(job, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    // Runs the backend as CUPS does: the device URI in the environment, and
    // its back and side channels open as descriptors 3 and 4. The rest of the
    // environment must not reach R3817.
    Ran backend(const QStringList& arguments, const QString& deviceUri) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        environment.insert(QStringLiteral("KRV_ROOT"), standIn.folder());
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
        // The scheduler names the job's queue; R3817 must not take it from here.
        if (queue.isNull())
            environment.remove(QStringLiteral("PRINTER"));
        else
            environment.insert(QStringLiteral("PRINTER"), queue);
        if (deviceUri.isNull())
            environment.remove(QStringLiteral("DEVICE_URI"));
        else
            environment.insert(QStringLiteral("DEVICE_URI"), deviceUri);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(job);
        process.setChildProcessModifier([] {
            const int channel = open("/dev/null", O_RDWR);
            dup2(channel, 3);
            dup2(channel, 4);
        });
        process.start(QStringLiteral(R3817_BIN "/r3817-backend"), arguments);
        Ran ran;
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
            ran.exitCode = process.exitCode();
        ran.standardOutput = process.readAllStandardOutput();
        ran.standardError = process.readAllStandardError();
        return ran;
    }

    Ran jobFor(const QString& user, const QString& deviceUri, bool fromFile = false,
        const QString& jobId = QStringLiteral("42")) const
    {
        QStringList arguments = { jobId, user, title, QStringLiteral("1"), QString() };
        if (fromFile)
            arguments << job;
        return backend(arguments, deviceUri);
    }

    StandIn standIn;
    const QString job = standIn.folder() + QStringLiteral("/job.ps");
    QString queue = QStringLiteral("R3817-road");
    QString title = QStringLiteral("Backend Job");
};

// The backend becomes the test account; only root can do that. It does so
// only for a queue whose policy authenticates the job's user: the queue the
// scheduler names is a real output printer.
class BackendAsRoot : public Backend {
protected:
    void SetUp() override
    {
        if (!runningAsRoot() || !schedulerRunning())
            GTEST_SKIP() << "the backend changes to the job's user only when run as root, for a queue of the scheduler";
        ASSERT_TRUE(account.ensure());
        standIn.giveTo(account.uid, account.gid);
        outputPrinter_ = QStringLiteral("r3817-backend-%1").arg(getpid());
        const Ran installed = installPrinter({ outputPrinter_, QStringLiteral(R3817_BIN "/R3817") });
        ASSERT_EQ(installed.exitCode, 0) << installed.standardError.toStdString();
        queue = outputPrinter_;
    }

    void TearDown() override
    {
        for (const QString& added : { outputPrinter_, plainQueue_ }) {
            if (!added.isEmpty())
                runProgram(QStringLiteral("lpadmin"), { QStringLiteral("-x"), added });
        }
    }

    // A queue of the backend added by hand, under the scheduler's default
    // policy, which takes any name a client gives.
    QString plainQueue()
    {
        plainQueue_ = outputPrinter_ + QStringLiteral("-plain");
        const Ran added = runProgram(QStringLiteral("lpadmin"),
            { QStringLiteral("-p"), plainQueue_, QStringLiteral("-v"), standIn.deviceUri(), QStringLiteral("-P"),
                QStringLiteral(R3817_SOURCE "/tools/r3817.ppd") });
        EXPECT_EQ(added.exitCode, 0) << added.standardError.toStdString();
        return plainQueue_;
    }

    TestAccount account;

private:
    QString outputPrinter_;
    QString plainQueue_;
};

TEST_F(Backend, WithoutArgumentsItNamesItsDevice)
{
    const Ran ran = backend({}, standIn.deviceUri());
    EXPECT_EQ(ran.exitCode, CUPS_BACKEND_OK);
    EXPECT_EQ(ran.standardOutput, "direct r3817 \"Unknown\" \"R3817 output printer\"\n");
}

TEST_F(Backend, OtherArgumentCountsAreAUsageError)
{
    for (int count : { 1, 4, 7 }) {
        const Ran ran = backend(QStringList(count, QStringLiteral("1")), standIn.deviceUri());
        EXPECT_EQ(ran.exitCode, CUPS_BACKEND_FAILED) << count;
        EXPECT_TRUE(ran.standardError.startsWith("Usage: ")) << ran.standardError.toStdString();
    }
    EXPECT_FALSE(standIn.ran());
}

TEST_F(Backend, JobsOfRootSystemAccountsAndStrangersAreCancelled)
{
    for (const char* user : { "root", "daemon", "nobody", "no-such-user-r3817", "", "x\nPPD: *Fake: True" }) {
        const Ran ran = jobFor(QString::fromUtf8(user), standIn.deviceUri());
        EXPECT_EQ(ran.exitCode, CUPS_BACKEND_CANCEL) << user;
        EXPECT_TRUE(ran.standardError.startsWith("ERROR: ")) << ran.standardError.toStdString();
        // A line of the scheduler's own (PPD:, ATTR:...) never comes from the job.
        EXPECT_FALSE(ran.standardError.contains("\nPPD:")) << ran.standardError.toStdString();
    }
    EXPECT_FALSE(standIn.ran());
}

TEST_F(Backend, DeviceUriMustNameTheProgramByItsAbsolutePath)
{
    for (const QString& uri : { QString(), QStringLiteral("r3817:"), QStringLiteral("r3817:R3817"),
             QStringLiteral("r3817:bin/R3817"), QStringLiteral("socket:") + standIn.program(),
             QStringLiteral("r3817:/no/such/R3817"), QStringLiteral("r3817:") + standIn.folder() }) {
        const Ran ran = jobFor(QStringLiteral("r3817test"), uri);
        EXPECT_EQ(ran.exitCode, CUPS_BACKEND_FAILED) << uri.toStdString();
        EXPECT_TRUE(ran.standardError.startsWith("ERROR: ")) << ran.standardError.toStdString();
    }
    EXPECT_FALSE(standIn.ran());
}

TEST_F(BackendAsRoot, RunsTheProgramAsTheJobsUserInACleanEnvironment)
{
    const QByteArray user = account.name.toUtf8();
    const QByteArray gid = QByteArray::number(account.gid);
    const QByteArrayList expectedEnvironment = { "HOME=" + account.home.toUtf8(), "LANG=ja_JP.UTF-8", "LOGNAME=" + user,
        "PATH=/usr/local/bin:/usr/bin:/bin", "R3817_JOB_ID=42", "R3817_JOB_TITLE=Backend Job",
        "R3817_QUEUE=" + queue.toUtf8(), "R3817_STATUS_FD=5", "R3817_STATUS_PAGES=1", "USER=" + user };
    for (bool fromFile : { false, true }) {
        SCOPED_TRACE(fromFile ? "job file" : "standard input");
        standIn.forget();

        const Ran ran = jobFor(account.name, standIn.deviceUri(), fromFile);
        EXPECT_EQ(ran.exitCode, CUPS_BACKEND_OK) << ran.standardError.toStdString();
        EXPECT_EQ(standIn.recorded("identity"),
            QByteArray::number(account.uid) + '\n' + gid + '\n' + gid + '\n' + account.home.toUtf8() + '\n');
        QByteArrayList environment = standIn.recorded("environment").split('\n');
        environment.removeAll(QByteArray());
        std::sort(environment.begin(), environment.end());
        EXPECT_EQ(environment, expectedEnvironment);
        EXPECT_EQ(standIn.recorded("job"), readBytes(job));
        // The scheduler's back and side channels stay the backend's.
        const QByteArrayList descriptors = standIn.recorded("fds").split('\n');
        EXPECT_FALSE(descriptors.contains("3") || descriptors.contains("4")) << standIn.recorded("fds").toStdString();
        // The program's output reaches the error log as DEBUG: lines only.
        EXPECT_TRUE(ran.standardError.contains("DEBUG: R3817: converted\n")) << ran.standardError.toStdString();
        EXPECT_TRUE(ran.standardError.contains("DEBUG: R3817: PPD: *DefaultPageSize: Letter\n"));
        EXPECT_FALSE(ran.standardError.startsWith("PPD:") || ran.standardError.contains("\nPPD:"));
    }
}

// Without a valid job id R3817 gets neither the id nor the queue, and joins
// no jobs. Without a valid queue name the backend cannot learn the queue's
// policy: the job is held.
TEST_F(BackendAsRoot, PassesTheQueueAndJobIdOnlyWhenBothAreValid)
{
    const QString outputPrinter = queue;
    const struct {
        const char* queue; // "@": the output printer
        const char* jobId;
        bool runs;
    } cases[]
        = { { nullptr, "42", false }, { "", "42", false }, { "R3817 road", "42", false }, { "R3817/road", "42", false },
              { "@", "4x2", true }, { "@", "", true }, { "@", "-42", true }, { "@", "042", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.queue ? c.queue : "(none)") + " " + c.jobId);
        standIn.forget();
        queue = !c.queue ? QString() : std::strcmp(c.queue, "@") == 0 ? outputPrinter : QString::fromUtf8(c.queue);
        const Ran ran = jobFor(account.name, standIn.deviceUri(), false, QString::fromUtf8(c.jobId));
        EXPECT_EQ(ran.exitCode, c.runs ? CUPS_BACKEND_OK : CUPS_BACKEND_HOLD) << ran.standardError.toStdString();
        EXPECT_EQ(standIn.ran(), c.runs);
        const QByteArray environment = standIn.recorded("environment");
        EXPECT_FALSE(environment.contains("R3817_QUEUE") || environment.contains("R3817_JOB_ID"))
            << environment.toStdString();
    }
}

// A queue added without the output printer's policy (by lpadmin or a
// printer settings tool) takes a job in any name a client gives: the job is
// held, not run, and the reason names the queue and the remedy.
TEST_F(BackendAsRoot, AQueueWhosePolicyDoesNotAuthenticateTheSubmitterHoldsTheJob)
{
    queue = plainQueue();
    const Ran ran = jobFor(account.name, standIn.deviceUri());
    EXPECT_EQ(ran.exitCode, CUPS_BACKEND_HOLD) << ran.standardError.toStdString();
    EXPECT_FALSE(standIn.ran());
    const QString error = QString::fromUtf8(ran.standardError);
    EXPECT_TRUE(error.startsWith(QStringLiteral("ERROR: キュー ") + queue + QStringLiteral(" の操作ポリシー default ")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("install-printer ") + queue)) << error.toStdString();
}

// An administrator may trust another policy by naming it in
// /etc/r3817/trusted-policies; the file counts only while nobody but root
// can change it.
TEST_F(BackendAsRoot, APolicyTheAdministratorTrustsCountsOnlyFromAFileOnlyRootCanChange)
{
    const QString folder = QStringLiteral("/etc/r3817");
    const QString file = folder + QStringLiteral("/trusted-policies");
    const QString target = folder + QStringLiteral("/trusted-policies.target");
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
        GTEST_SKIP() << file.toStdString() << " is this machine's own";
    const bool folderWasThere = QFileInfo::exists(folder);
    struct stat folderBefore { };
    if (folderWasThere)
        stat("/etc/r3817", &folderBefore);
    const auto putBack = qScopeGuard([&] {
        QFile::remove(file);
        QFile::remove(target);
        if (folderWasThere)
            chmod("/etc/r3817", folderBefore.st_mode & 07777);
        else
            QDir().rmdir(folder);
    });
    ASSERT_TRUE(QDir().mkpath(folder));
    queue = plainQueue();

    const struct {
        const char* what;
        bool ownedByRoot;
        mode_t fileMode;
        mode_t folderMode;
        bool link;
        bool runs;
    } cases[] = {
        { "root's, everyone reads it", true, 0644, 0755, false, true },
        { "its group may write it", true, 0664, 0755, false, false },
        { "everyone may write it", true, 0646, 0755, false, false },
        { "the account's", false, 0644, 0755, false, false },
        { "in a folder everyone may write", true, 0644, 0777, false, false },
        { "a link to root's file", true, 0644, 0755, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        standIn.forget();
        QFile::remove(file);
        QFile::remove(target);
        const QString written = c.link ? target : file;
        ASSERT_TRUE(writeBytes(written, "# Policies that authenticate who prints\n  default  \n"));
        if (c.link) {
            ASSERT_TRUE(QFile::link(target, file));
        }
        ASSERT_EQ(chown(QFile::encodeName(written).constData(), c.ownedByRoot ? 0 : account.uid, 0), 0);
        ASSERT_EQ(chmod(QFile::encodeName(written).constData(), c.fileMode), 0);
        ASSERT_EQ(chmod("/etc/r3817", c.folderMode), 0);

        const Ran ran = jobFor(account.name, standIn.deviceUri());
        EXPECT_EQ(ran.exitCode, c.runs ? CUPS_BACKEND_OK : CUPS_BACKEND_HOLD) << ran.standardError.toStdString();
        EXPECT_EQ(standIn.ran(), c.runs);
        if (!c.runs) {
            EXPECT_TRUE(ran.standardError.contains("WARNING: /etc/r3817/trusted-policies is ignored"))
                << ran.standardError.toStdString();
        }
    }
}

// The job title names a PDF that has none of its own; it comes as the
// scheduler gave it, cleaned and cut on a character boundary.
TEST_F(BackendAsRoot, PassesTheJobTitleCleaned)
{
    const QString longTitle(100, u'あ');
    const struct {
        QString given;
        QByteArray passed; // "" when R3817 gets no title
    } cases[] = {
        { QStringLiteral("Quarterly Report.pdf"), "Quarterly Report.pdf" },
        { QStringLiteral("  blanks around  "), "blanks around" },
        { QStringLiteral("tab\there\x1b[0m\nPPD: *Fake: True"), "tabhere[0mPPD: *Fake: True" },
        { longTitle, longTitle.left(85).toUtf8() },
        { QStringLiteral("   "), "" },
        { QString(), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        standIn.forget();
        title = c.given;
        const Ran ran = jobFor(account.name, standIn.deviceUri());
        EXPECT_EQ(ran.exitCode, CUPS_BACKEND_OK) << ran.standardError.toStdString();
        const QByteArrayList environment = standIn.recorded("environment").split('\n');
        if (c.passed.isEmpty())
            EXPECT_FALSE(standIn.recorded("environment").contains("R3817_JOB_TITLE"));
        else
            EXPECT_TRUE(environment.contains("R3817_JOB_TITLE=" + c.passed))
                << standIn.recorded("environment").toStdString();
    }
}

TEST_F(BackendAsRoot, ProgramThatFailsHasTheJobCancelled)
{
    const struct {
        QByteArray end;
        const char* error;
    } cases[] = {
        { "1", "ERROR: R3817 ended with status 1" },
        { "4", "ERROR: R3817 ended with status 4" },
        { "kill", "ERROR: R3817 did not end normally" },
    };
    for (const auto& c : cases) {
        standIn.endWith(c.end);
        const Ran ran = jobFor(account.name, standIn.deviceUri());
        EXPECT_EQ(ran.exitCode, CUPS_BACKEND_CANCEL) << c.end.constData();
        EXPECT_TRUE(ran.standardError.contains(c.error)) << ran.standardError.toStdString();
    }
}

// Without a display R3817 reports its pages on a channel of its own, which
// the backend passes on as PAGE: lines and the count in the state message.
TEST_F(BackendAsRoot, TellsTheSchedulerEachPageR3817ConvertsWithoutADisplay)
{
    ASSERT_TRUE(account.prepare(kNoSuchQueue));
    writeBytes(job, pagesPs(595, 842, 3, "Three Pages"));
    const Ran ran = jobFor(account.name, QStringLiteral("r3817:" R3817_BIN "/R3817"));
    EXPECT_EQ(ran.exitCode, CUPS_BACKEND_OK) << ran.standardError.toStdString();
    const QByteArray told = ran.standardError;
    const qsizetype ended = told.indexOf("INFO: Converted\n");
    ASSERT_GE(ended, 0) << told.toStdString();
    for (const QByteArray page : { "PAGE: 1 1\n", "PAGE: 2 1\n", "PAGE: 3 1\n" }) {
        EXPECT_EQ(told.count(page), 1) << page.toStdString() << told.toStdString();
        EXPECT_LT(told.indexOf(page), ended);
    }
    EXPECT_EQ(told.count("PAGE: "), 3);
    EXPECT_LT(told.indexOf("PAGE: 1 1\n"), told.indexOf("PAGE: 3 1\n"));
    EXPECT_TRUE(told.contains("INFO: R3817: 3 ページ変換済み\n")) << told.toStdString();
}

// A user not yet registered, or a cause that passes (no space, an output
// folder that cannot be written, no Ghostscript): the job is held, and its
// reason, in Japanese first, is the last message line, which the scheduler
// keeps as the job's state message.
TEST_F(BackendAsRoot, ProgramThatCannotConvertYetHasTheJobHeldWithItsReason)
{
    const struct {
        QByteArray end;
        const char* reason;
    } cases[] = {
        { "2", "ERROR: R3817: ユーザーIDが登録されていません。" },
        { "3", "ERROR: R3817: 今は変換できません" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end.constData());
        standIn.endWith(c.end);
        const Ran ran = jobFor(account.name, standIn.deviceUri());
        EXPECT_EQ(ran.exitCode, CUPS_BACKEND_HOLD);
        const QByteArray lastLine = ran.standardError.trimmed().split('\n').last();
        EXPECT_TRUE(lastLine.startsWith(c.reason)) << ran.standardError.toStdString();
        EXPECT_TRUE(lastLine.contains("lp -i " + queue.toUtf8() + "-42 -H resume")) << lastLine.toStdString();
    }
}

} // namespace
