/*
 * Fuzz targets share one set of services built on their first use and kept for the whole run. The
 * messages, desktop, printers and processes are scripted, and the session is a Unix session. The
 * user, output, program and executable folders are all one temporary folder. LLVMFuzzerInitialize
 * creates the Qt application and then the services. Targets write their input with write and call
 * reset after each input.
 */
#include "fuzz/FuzzServices.h"

#include "common/Services.h"
#include "common/UserFolders.h"
#include "platform/UnixSession.h"
#include "platform/testing/ScriptedProcesses.h"
#include "platform/testing/ScriptedUi.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

struct Folders : UserFolders {
    QString folder;

    QString userFolder() const override { return folder; }
    QString outputFolder() const override { return folder; }
};

struct Installed {
    QTemporaryDir dir;
    ScriptedUi ui;
    ScriptedDesktop desktop;
    ScriptedPrinters printers;
    ScriptedProcesses processes;
    UnixSession session;
    Folders folders;
    Services services;

    Installed()
    {
        // Without a temporary folder no target can write its input, so the run stops at once.
        if (!dir.isValid())
            std::abort();
        // The trailing "/" lets file names be appended directly.
        folders.folder = dir.path() + u'/';
        services.ui = &ui;
        services.desktop = &desktop;
        services.printers = &printers;
        services.processes = &processes;
        services.session = &session;
        services.folders = &folders;
        services.exeBaseName = QStringLiteral("R3817");
        services.programFolder = dir.path();
        services.exeFolder = dir.path();
    }
};

Installed& installed()
{
    // A function-local static is built once, on the first call, and lives until the process ends.
    static Installed instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The application is static so that it outlives every input, and it is created before the
    // services that use Qt.
    static QCoreApplication app(*argc, *argv);
    installed();
    return 0;
}

namespace FuzzServices {

const Services& services()
{
    return installed().services;
}

QString folder()
{
    return installed().folders.folder;
}

QString write(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = folder() + name;
    QFile file(path);
    // A failed open or a short write aborts, so a target never reads a partial input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    return path;
}

void reset()
{
    Installed& in = installed();
    in.ui.shown.clear();
    in.processes.calls.clear();
    // R3817.ERR is the error log named after exeBaseName; removing it keeps the disk from filling
    // over a long run.
    QFile::remove(folder() + QStringLiteral("R3817.ERR"));
}

} // namespace FuzzServices
