/*
 * Tests xdgOpen and xdgDefaultApplication, first with scripted process results and then with the
 * real xdg-open and xdg-mime. xdgOpen runs xdg-open once, passing the path as a single argument,
 * under a 3-second limit past which the opener keeps running. It maps the exit to a Desktop
 * result, and an optional callback hears a failure that comes after the limit.
 * xdgDefaultApplication asks xdg-mime for the default and keeps the first line, trimmed.
 */
#include "platform/XdgTools.h"

#include "platform/Desktop.h"
#include "platform/QtProcesses.h"
#include "platform/testing/ScriptedProcesses.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(XdgOpen, AnswersTheShellsNumbersAndLeavesASlowOpenerRunning)
{
    struct Case {
        const char* name;
        ProgramRun run;
        int result;
    };
    // Exit 0 and still running past the limit both count as opened, and 2 means the file is
    // missing. Exit 3, exit 4 and a failed start all mean there is no association.
    const Case cases[] = {
        { "opened", ScriptedProcesses::ended(0), Desktop::Opened },
        { "still running", ScriptedProcesses::leftRunning(), Desktop::Opened },
        { "no such file", ScriptedProcesses::ended(2), Desktop::FileNotFound },
        { "no tool", ScriptedProcesses::ended(3), Desktop::NoAssociation },
        { "action failed", ScriptedProcesses::ended(4), Desktop::NoAssociation },
        { "cannot start", ScriptedProcesses::notStarted(), Desktop::NoAssociation },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProcesses processes;
        processes.answers = { c.run };
        EXPECT_EQ(xdgOpen(processes, QStringLiteral("/tmp/a b.pdf")), c.result);
        ASSERT_EQ(processes.calls.size(), 1);
        EXPECT_EQ(
            processes.calls[0].command, (QStringList { QStringLiteral("xdg-open"), QStringLiteral("/tmp/a b.pdf") }));
        EXPECT_EQ(processes.calls[0].conditions.timeLimitSeconds, 3);
        EXPECT_TRUE(processes.calls[0].conditions.leftRunningPastLimit);
    }
}

// An opener still at work when the answer is due is left running; when it
// then gives up for want of an application, the caller is told. One whose
// application ran is not.
TEST(XdgOpen, AnOpenerThatGivesUpLateIsToldWhenItEnds)
{
    QTemporaryDir bin;
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Sleeping 4 seconds outlasts the 3-second limit. After that, only a path containing none
        // exits 3, the code for no tool.
        script.write("#!/bin/sh\nsleep 4\ncase \"$1\" in *none*) echo 'no method available' >&2; exit 3;; esac\n");
    }
    ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ScopedEnv env;
    env.set("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
    QtProcesses processes;
    QList<int> told;
    // This callback records the negated result, so a call for the file that opened could not pass
    // for the expected entry.
    EXPECT_EQ(
        xdgOpen(processes, QStringLiteral("/tmp/viewed.pdf"), [&](int result) { told << -result; }), Desktop::Opened);
    EXPECT_EQ(
        xdgOpen(processes, QStringLiteral("/tmp/none.pdf"), [&](int result) { told << result; }), Desktop::Opened);
    // Both calls return at the limit, before either script ends.
    EXPECT_TRUE(told.isEmpty());
    QElapsedTimer waited;
    waited.start();
    while (told.isEmpty() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // A further half second lets any second callback arrive, so the check sees everything that was
    // told.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
    EXPECT_EQ(told, QList<int> { Desktop::NoAssociation });
}

TEST(XdgDefaultApplication, IsTheFirstLineOfXdgMimesAnswer)
{
    ScriptedProcesses processes;
    processes.answers
        = { ScriptedProcesses::ended(0, " org.gnome.eog.desktop \nsecond.desktop\n"), ScriptedProcesses::ended(0, ""),
              ScriptedProcesses::ended(4, "stale.desktop\n"), ScriptedProcesses::notStarted() };
    EXPECT_EQ(xdgDefaultApplication(processes, QStringLiteral("image/png")), QStringLiteral("org.gnome.eog.desktop"));
    for (int failing = 0; failing < 3; ++failing)
        EXPECT_EQ(xdgDefaultApplication(processes, QStringLiteral("image/png")), QString());
    EXPECT_EQ(processes.calls[0].command,
        (QStringList { QStringLiteral("xdg-mime"), QStringLiteral("query"), QStringLiteral("default"),
            QStringLiteral("image/png") }));
}

TEST(XdgDefaultApplication, ReadsTheUsersMimeDefaults)
{
    QTemporaryDir home;
    ScopedEnv env;
    env.set("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    env.set("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    // A generic desktop name and no KDE_FULL_SESSION keep xdg-mime on its generic lookup, which
    // reads mimeapps.list under XDG_CONFIG_HOME.
    env.set("XDG_CURRENT_DESKTOP", "X-Generic");
    env.unset("KDE_FULL_SESSION");
    const auto write = [&home](const QString& name, const QByteArray& bytes) {
        const QString path = home.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(
        write(QStringLiteral("config/mimeapps.list"), "[Default Applications]\ntext/plain=r3817-viewer.desktop\n"));
    // xdg-mime names only an application whose entry exists.
    ASSERT_TRUE(write(QStringLiteral("data/applications/r3817-viewer.desktop"),
        "[Desktop Entry]\nType=Application\nName=Viewer\nExec=/bin/true %F\n"));

    QtProcesses processes;
    EXPECT_EQ(xdgDefaultApplication(processes, QStringLiteral("text/plain")), QStringLiteral("r3817-viewer.desktop"));
    // A type with no default set gives an empty string.
    EXPECT_EQ(xdgDefaultApplication(processes, QStringLiteral("application/x-r3817-unknown")), QString());
}

} // namespace
