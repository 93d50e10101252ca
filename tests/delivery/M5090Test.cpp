// The mail program M5090 run as a process, with a recording xdg-email first
// on PATH.

#include "common/ExitCodes.h"
#include "common/Process.h"
#include "support/RecordingProgram.h"
#include "support/TestServices.h"

#include <QFile>
#include <QProcess>

#include <csignal>

namespace {

class M5090Test : public TestServices {
protected:
    M5090Test() { attachment = writeFile(QStringLiteral("out/見積 1.PDF"), "%PDF-1.4\n"); }

    // xdg-email, ending with `exitCode`.
    RecordingProgram email(int exitCode) const
    {
        // A recording xdg-email that writes "no mailer" to standard error and ends with the given
        // code.
        return RecordingProgram(
            path(QStringLiteral("bin/xdg-email")), "echo 'no mailer' >&2\nexit " + QByteArray::number(exitCode) + "\n");
    }

    // Runs M5090; answers its exit code and keeps its standard error.
    int run(const QString& argument) { return runWith({ argument }); }
    int runWith(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test's bin first on PATH, so the recording xdg-email is found before any installed
        // one.
        environment.insert(QStringLiteral("PATH"), path(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(R3817_BIN "/M5090"), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        standardError = QString::fromLocal8Bit(process.readAllStandardError());
        // A crash or kill answers -1, so it cannot be mistaken for one of M5090's exit codes.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString attachment;
    QString standardError;
};

TEST_F(M5090Test, OpensTheComposerWithTheFileAttached)
{
    const RecordingProgram composer = email(0);
    EXPECT_EQ(
        run(attachment + QStringLiteral("/hanako@example.jp/見積 1.PDF/見積 1.PDF/TRUE//")), MailExitCode::Composed)
        << standardError.toStdString();
    // Recipient set: xdg-email gets --attach with the file, --subject with the name, then the
    // recipient.
    EXPECT_EQ(composer.arguments(),
        (QStringList { QStringLiteral("--attach"), attachment, QStringLiteral("--subject"),
            QStringLiteral("見積 1.PDF"), QStringLiteral("hanako@example.jp") }));

    // With only the file filled in, the call is just --attach with the file.
    EXPECT_EQ(run(attachment + QStringLiteral("////TRUE//")), MailExitCode::Composed) << standardError.toStdString();
    EXPECT_EQ(composer.arguments(), (QStringList { QStringLiteral("--attach"), attachment }));
}

TEST_F(M5090Test, WithoutAnArgumentOpensTheMailProgramEmpty)
{
    const RecordingProgram composer = email(0);
    // With no argument, xdg-email is started with none either.
    EXPECT_EQ(runWith({}), MailExitCode::Composed) << standardError.toStdString();
    EXPECT_TRUE(composer.ran());
    EXPECT_EQ(composer.arguments(), QStringList());
}

TEST_F(M5090Test, FailuresEndNonZeroWithAMessage)
{
    const RecordingProgram composer = email(0);
    const QString missing = path(QStringLiteral("out/none.PDF"));
    // A missing file ends with NoFile before xdg-email is run, and the message names the path.
    EXPECT_EQ(run(missing + QStringLiteral("//none.PDF/none.PDF/TRUE//")), MailExitCode::NoFile);
    EXPECT_TRUE(standardError.contains(missing)) << standardError.toStdString();
    EXPECT_FALSE(composer.ran());

    // Rewrites bin/xdg-email to end with 3; M5090 must pass on its error output.
    email(3);
    EXPECT_EQ(run(attachment + QStringLiteral("//見積 1.PDF/見積 1.PDF/TRUE//")), MailExitCode::ComposerFailed);
    EXPECT_TRUE(standardError.contains(QStringLiteral("no mailer"))) << standardError.toStdString();

    // An argument that is not seven slash-joined fields is rejected with BadArgument.
    EXPECT_EQ(run(QStringLiteral("just-a-name")), MailExitCode::BadArgument);
    EXPECT_FALSE(standardError.isEmpty());
}

// A composer that stays until the mail is written has opened: M5090 ends
// with success and leaves it running.
TEST_F(M5090Test, AComposerThatStaysOpenIsLeftRunning)
{
    // The script writes its own process id and then execs sleep, so that id belongs to the
    // still-running composer.
    Write_Script(path(QStringLiteral("bin/xdg-email")),
        "echo $$ > \"$(dirname \"$0\")/composer.pid\"\necho 'composing' >&2\nexec sleep 600\n");
    EXPECT_EQ(run(attachment + QStringLiteral("//見積 1.PDF/見積 1.PDF/TRUE//")), MailExitCode::Composed)
        << standardError.toStdString();
    const qint64 composer = readFile(path(QStringLiteral("bin/composer.pid"))).trimmed().toLongLong();
    ASSERT_GT(composer, 0);
    // M5090 has already ended with Composed while the composer keeps running.
    EXPECT_FALSE(Process_Ended(composer));
    ::kill(static_cast<pid_t>(composer), SIGKILL);
}

} // namespace
