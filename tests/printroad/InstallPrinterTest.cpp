// install-printer beside printers that are not R3817's.

#include "printroad/RoadSupport.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Uses LC_ALL=C so lpstat prints its untranslated form that ": r3817:" can match; the tests treat
// empty output as no such queue.
QByteArray deviceLine(const QString& queue)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return runProgram(QStringLiteral("lpstat"), { QStringLiteral("-v"), queue }, environment).standardOutput;
}

// A printer of another device keeps its name and device: the output printer
// gets the next free name (again on a second run, no third one), and
// --remove refuses the other printer and removes nothing.
TEST(InstallPrinter, NeverTakesOverAPrinterOfAnotherDevice)
{
    if (!runningAsRoot() || !schedulerRunning())
        GTEST_SKIP() << "install-printer needs root and a running CUPS scheduler";
    // The process id keeps these queue names apart from other printers and from other runs.
    const QString name = QStringLiteral("r3817-other-%1").arg(getpid());
    const QString next = name + QStringLiteral("-2");
    const auto cleanUp = qScopeGuard([&] {
        for (const QString& queue : { next, name })
            runProgram(QStringLiteral("lpadmin"), { QStringLiteral("-x"), queue });
    });
    // A raw queue whose device is an IPP address on local port 1, so it is not an R3817 printer.
    ASSERT_EQ(runProgram(QStringLiteral("lpadmin"),
                  { QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("ipp://localhost:1/none"),
                      QStringLiteral("-m"), QStringLiteral("raw") })
                  .exitCode,
        0);
    // Kept to prove after each step that the other printer's name and device are unchanged.
    const QByteArray other = deviceLine(name);
    ASSERT_FALSE(other.isEmpty());

    for (int run = 1; run <= 2; ++run) {
        const Ran added = installPrinter({ name, QStringLiteral(R3817_BIN "/R3817") });
        ASSERT_EQ(added.exitCode, 0) << added.standardError.toStdString();
        EXPECT_TRUE(added.standardOutput.endsWith(("queue: " + next + u'\n').toUtf8()))
            << "run " << run << ": " << added.standardOutput.toStdString();
        EXPECT_TRUE(deviceLine(next).contains(": r3817:")) << deviceLine(next).toStdString();
        EXPECT_EQ(deviceLine(name), other);
    }
    EXPECT_TRUE(deviceLine(name + QStringLiteral("-3")).isEmpty());

    // Removing by the other printer's name must fail with status 1 and leave it in place.
    const Ran refused = installPrinter({ QStringLiteral("--remove"), name });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.standardError.contains("is not an R3817 printer")) << refused.standardError.toStdString();
    EXPECT_EQ(deviceLine(name), other);

    // Removing the R3817 queue succeeds and still leaves the other printer untouched.
    const Ran removed = installPrinter({ QStringLiteral("--remove"), next });
    EXPECT_EQ(removed.exitCode, 0) << removed.standardError.toStdString();
    EXPECT_TRUE(deviceLine(next).isEmpty());
    EXPECT_EQ(deviceLine(name), other);
}

} // namespace
