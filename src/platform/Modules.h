#pragma once

#include <QFunctionPointer>
#include <QString>

// Parts of the program kept in modules of their own (the windows, GIF
// writing, the CUPS client), so that a job that needs none of them loads
// none of their libraries. A module is looked for in the installed module
// folder, then in the build tree's.

struct ModuleEntry {
    QFunctionPointer function = nullptr; // null when it could not be had
    QString failure; // which file, and why it could not be loaded
};

// Loads the module file `fileName`, which stays loaded for the life of the
// process, and finds its entry function `symbol`.
ModuleEntry Module_Entry(const QString& fileName, const char* symbol);
