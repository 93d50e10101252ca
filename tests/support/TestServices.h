#pragma once

#include "common/Services.h"
#include "common/UserFolders.h"
#include "platform/QtProcesses.h"
#include "platform/UnixSession.h"
#include "platform/testing/ScriptedUi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Folders a test sets as it needs them.
struct TestFolders : UserFolders {
    QString user;
    QString output;

    QString userFolder() const override { return user; }
    QString outputFolder() const override { return output; }
};

// A fixture whose services have the scripted Ui, Desktop and Printers, the
// test's folders, the real process runner and session (real programs run; a
// test that only wants to see what would run sets a ScriptedProcesses), and
// a fresh temporary folder as program folder.
class TestServices : public ::testing::Test {
protected:
    TestServices();

    // A path inside the temporary folder.
    QString path(const QString& name) const;
    // Writes bytes to a file inside the temporary folder (folders created).
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    static QByteArray readFile(const QString& path);

    QTemporaryDir dir;
    ScriptedUi ui;
    ScriptedDesktop desktop;
    ScriptedPrinters printers;
    TestFolders folders;
    QtProcesses processes;
    UnixSession session;
    Services services;
};

// Lets gtest print QStrings readably.
void PrintTo(const QString& text, std::ostream* os);
