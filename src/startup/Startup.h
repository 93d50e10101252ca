#pragma once

#include "common/ExitCodes.h"
#include "settings/Context.h"

#include <QIODevice>
#include <QStringList>

// What start-up decided once the job is handled.
struct StartupResult {
    enum class End {
        OpenWindow, // the main window opens on `fileName`
        Quit, // batch mode, a parked multi-job result, or a refusal to go on
    };
    End end = End::OpenWindow;
    QString fileName; // the name the main window opens on, inside the output folder; "" when none
    QString path; // the result file, when the job produced one (it exists and is not empty)
    int exitStatus = ExitCode::NoResult;
};

// The whole start-up: identity and folders, settings, and the one job of
// this process, from the arguments (one part each) and the print job on
// `input`.
StartupResult Main(Context& context, const QStringList& arguments, QIODevice& input);
