// The backend run directly, as CUPS runs it, with a stand-in for R3817.

#include "printroad/RoadSupport.h"
#include "printroad/StandIn.h"
#include "printroad/TestAccount.h"

#include <QFile>
#include <QProcess>

#include <cups/backend.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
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

// The backend becomes the test account; only root can do that.
class BackendAsRoot : public Backend {
protected:
    void SetUp() override
    {
        if (!runningAsRoot())
            GTEST_SKIP() << "the backend changes to the job's user only when run as root";
        ASSERT_TRUE(account.ensure());
        standIn.giveTo(account.uid, account.gid);
    }

    TestAccount account;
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
    const QByteArrayList expectedEnvironment
        = { "HOME=" + account.home.toUtf8(), "LANG=ja_JP.UTF-8", "LOGNAME=" + user, "PATH=/usr/local/bin:/usr/bin:/bin",
              "R3817_JOB_ID=42", "R3817_JOB_TITLE=Backend Job", "R3817_QUEUE=R3817-road", "USER=" + user };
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

// Without a valid queue and job id R3817 gets neither, and joins no jobs.
TEST_F(BackendAsRoot, PassesTheQueueAndJobIdOnlyWhenBothAreValid)
{
    const struct {
        const char* queue;
        const char* jobId;
    } cases[] = { { nullptr, "42" }, { "", "42" }, { "R3817 road", "42" }, { "R3817/road", "42" },
        { "R3817-road", "4x2" }, { "R3817-road", "" }, { "R3817-road", "-42" }, { "R3817-road", "042" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.queue ? c.queue : "(none)") + " " + c.jobId);
        standIn.forget();
        queue = c.queue ? QString::fromUtf8(c.queue) : QString();
        const Ran ran = jobFor(account.name, standIn.deviceUri(), false, QString::fromUtf8(c.jobId));
        EXPECT_EQ(ran.exitCode, CUPS_BACKEND_OK) << ran.standardError.toStdString();
        EXPECT_TRUE(standIn.ran());
        const QByteArray environment = standIn.recorded("environment");
        EXPECT_FALSE(environment.contains("R3817_QUEUE") || environment.contains("R3817_JOB_ID"))
            << environment.toStdString();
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
        EXPECT_TRUE(lastLine.contains("lp -i R3817-road-42 -H resume")) << lastLine.toStdString();
    }
}

} // namespace
