// Start-up opening the main window on its result: in this process, and the
// R3817 program itself on a display.

#include "mainwin/ui/Form1.h"

#include "common/Strings.h"
#include "settings/Identity.h"
#include "startup/Startup.h"
#include "support/RegisteredUser.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

// Points KRV_ROOT at the test folder and XDG_DATA_HOME at its data subfolder, and registers a test
// user whose output folder is VedIdozad/ in that user's folder.
class StartupWindowTest : public TestServices {
protected:
    // Members are initialized in declaration order, so userFolder is set before outputFolder uses
    // it.
    StartupWindowTest()
        : userFolder(path(QStringLiteral("USERS/")) + Login_User_Name(services) + u'/')
        , outputFolder(userFolder + QStringLiteral("VedIdozad/"))
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        env.set("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        EXPECT_TRUE(registerTestUser(userFolder, kNoSuchQueue));
    }

    ScopedEnv env;
    const QString userFolder;
    const QString outputFolder;
};

TEST_F(StartupWindowTest, FileRoadOpensTheWindowOnItsResult)
{
    Context context { services };
    // An empty buffer opened read-only takes the place of standard input, so no job is read.
    QBuffer noJob;
    noJob.open(QIODevice::ReadOnly);
    const StartupResult result
        = Main(context, { samplePath(QStringLiteral("letter.ps")), outputFolder + QStringLiteral("out.pdf") }, noJob);
    // Start-up on the file road ends by asking for the main window instead of exiting.
    ASSERT_EQ(result.end, StartupResult::End::OpenWindow);

    Form1 window(context);
    window.Main(result.fileName);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("R3817 TIF PDF Tavrin"));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("out.pdf"));
    const qint64 size = QFileInfo(outputFolder + QStringLiteral("out.pdf")).size();
    ASSERT_GT(size, 0);
    // The status line gives the size of the file that was made, formatted by Num_Text.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("StatusBar1"))->text(),
        QStringLiteral("out.pdf = ") + Num_Text(double(size)));
}

// On a display the program stays with its window instead of ending after the
// conversion; the test closes it by ending the process.
TEST_F(StartupWindowTest, ProgramOnADisplayStaysWithItsWindow)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the real binary open its window without a screen.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setStandardInputFile(QProcess::nullDevice());
    const QString target = outputFolder + QStringLiteral("out.pdf");
    program.start(QStringLiteral(R3817_BIN "/R3817"), { samplePath(QStringLiteral("letter.ps")), target });
    ASSERT_TRUE(program.waitForStarted());

    // Waits up to 60 s for the conversion to leave a non-empty file.
    QDeadlineTimer deadline(60000);
    while (QFileInfo(target).size() == 0 && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_GT(QFileInfo(target).size(), 0);
    // Still running after 3 s counts as staying with the window; if it ended, its error output is
    // shown.
    EXPECT_FALSE(program.waitForFinished(3000)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    // Nothing is written to standard output.
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray());
}

} // namespace
