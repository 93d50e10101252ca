// Every program of ours answers --help and --version alone, and keeps any
// other command line its own.

#include "common/ExitCodes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the process did not exit normally, so a crash never equals the expected 0
// or usage code.
struct Answer {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Runs a program of the build without a display, with a root folder and a
// home of its own.
Answer run(const QString& program, const QStringList& arguments, const QString& home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without any display variable, the program must answer --help and --version before it needs a
    // graphical platform.
    for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("HOME"), home);
    // HOME and KRV_ROOT both point into the temporary home, so the tests can check afterwards that
    // nothing was created there.
    environment.insert(QStringLiteral("KRV_ROOT"), home + QStringLiteral("/KRV"));
    process.setProcessEnvironment(environment);
    // Standard input is the null device, so a program that reads it gets end of file instead of
    // waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(R3817_BIN "/") + program, arguments);
    // After 60 seconds without an end, the failure is recorded but the output read so far is still
    // returned.
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
}

class HelpAndVersion : public ::testing::TestWithParam<const char*> {
protected:
    QString program() const { return QString::fromLatin1(GetParam()); }
    Answer run(const QStringList& arguments) const { return ::run(program(), arguments, home.path()); }

    // Each test gets its own empty temporary home, removed when the test ends.
    QTemporaryDir home;
};

TEST_P(HelpAndVersion, HelpShowsTheUsageAndTheManualPage)
{
    const Answer answer = run({ QStringLiteral("--help") });
    EXPECT_EQ(answer.exitCode, 0);
    // The usage line begins with the program's own name followed by a space, e.g. "usage: M5090 ".
    EXPECT_TRUE(answer.standardOutput.startsWith(QStringLiteral("usage: ") + program() + u' '))
        << answer.standardOutput.toStdString();
    EXPECT_TRUE(answer.standardOutput.contains(QStringLiteral("--version")));
    EXPECT_TRUE(answer.standardOutput.contains(QStringLiteral("man ") + program()));
    EXPECT_EQ(answer.standardError, QString());
    // Nothing of the user's is made or touched.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST_P(HelpAndVersion, VersionNamesTheProgramAndTheProjectVersion)
{
    const Answer answer = run({ QStringLiteral("--version") });
    EXPECT_EQ(answer.exitCode, 0);
    // R3817 prints its name, a space and the version. Every other program puts " (R3817) " between
    // its name and the version, e.g. "ConcatPDF (R3817) " followed by R3817_VERSION and a line
    // feed.
    const QString expected = program() == QStringLiteral("R3817")
        ? QStringLiteral("R3817 " R3817_VERSION "\n")
        : program() + QStringLiteral(" (R3817) " R3817_VERSION "\n");
    EXPECT_EQ(answer.standardOutput, expected);
    EXPECT_EQ(answer.standardError, QString());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Each test above runs once for each of these four programs, found in R3817_BIN.
INSTANTIATE_TEST_SUITE_P(Programs, HelpAndVersion, ::testing::Values("R3817", "M5090", "ConcatPDF", "DecryptPDF"));

// Beside other words the option words are the program's own arguments, read
// as ever.
TEST(HelpAndVersionWords, WithOtherArgumentsAreNoOptions)
{
    QTemporaryDir home;
    // The PDF tools take "--help x" as a wrong command line: exit code BadUsage, nothing on
    // standard output, the usage on standard error.
    for (const char* tool : { "ConcatPDF", "DecryptPDF" }) {
        const Answer answer
            = run(QString::fromLatin1(tool), { QStringLiteral("--help"), QStringLiteral("x") }, home.path());
        EXPECT_EQ(answer.exitCode, PdfToolExitCode::BadUsage) << tool;
        EXPECT_EQ(answer.standardOutput, QString()) << tool;
        EXPECT_TRUE(answer.standardError.contains(QStringLiteral("usage: ") + QString::fromLatin1(tool)))
            << answer.standardError.toStdString();
    }
    // A wrong command line of the mail program: the usage on standard error.
    for (const QStringList& arguments : { QStringList { QStringLiteral("--version"), QStringLiteral("x") },
             QStringList { QStringLiteral("--help=1") } }) {
        // Both "--version x" and "--help=1" get MailExitCode::BadArgument and the mail program's
        // usage line.
        const Answer answer = run(QStringLiteral("M5090"), arguments, home.path());
        EXPECT_EQ(answer.exitCode, MailExitCode::BadArgument) << arguments.join(u' ').toStdString();
        EXPECT_EQ(answer.standardOutput, QString());
        EXPECT_TRUE(answer.standardError.contains(QStringLiteral("usage: M5090 [FILE/RECIPIENT/NAME/NAME/TRUE//]")))
            << answer.standardError.toStdString();
    }
}

} // namespace
