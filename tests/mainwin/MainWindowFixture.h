#pragma once

#include "common/ErrorReport.h"
#include "mainwin/MainActions.h"
#include "platform/CodePage932.h"
#include "settings/Context.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>

// A main window's logic on an output folder inside the test's temporary
// folder, with a trash of its own ($XDG_DATA_HOME/Trash) and no
// Ghostscript remembered under the root.
class MainWindowFixture : public TestServices {
protected:
    MainWindowFixture()
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        env.set("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        context.settings.Output_Folder = path(QStringLiteral("out")) + u'/';
        context.Settings_Path = path(QStringLiteral("R3817.ini"));
        QDir().mkpath(context.settings.Output_Folder);
        context.User_Folder = dir.path() + u'/';
        services.folders = &context;
    }

    QString output(const QString& name) const { return context.settings.Output_Folder + name; }
    // A file in the output folder.
    QString result(const QString& name, const QByteArray& bytes = "result") const
    {
        return writeFile(QStringLiteral("out/") + name, bytes);
    }
    QStringList outputFiles() const { return QDir(context.settings.Output_Folder).entryList(QDir::Files, QDir::Name); }
    QString trashed(const QString& name) const { return path(QStringLiteral("data/Trash/files/")) + name; }
    // Nothing reaches the trash.
    void refuseTrash() { desktop.trashRefuses = true; }
    QString errorLog() const { return Cp932::decode(readFile(errLogPath(services))); }
    // The output folder's files but the error log.
    QStringList documents() const
    {
        QStringList names = outputFiles();
        names.removeAll(QStringLiteral("R3817.ERR"));
        return names;
    }

    ScopedEnv env;
    Context context { services };
    MainActions actions { context };
};
