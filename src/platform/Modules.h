#pragma once

#include <QFunctionPointer>
#include <QString>

// Parts of the program kept in modules of their own (the windows, GIF
// writing, the CUPS client), so that a job that needs none of them loads
// none of their libraries. A program running inside the build tree (R3817
// and the test programs) takes the build tree's modules, any other the
// installed ones, so that neither loads modules built from other sources.

struct ModuleEntry {
    QFunctionPointer function = nullptr; // null when it could not be had
    QString failure; // which file, and why it could not be loaded
};

// Loads the module file `fileName`, which stays loaded for the life of the
// process, and finds its entry function `symbol`.
ModuleEntry moduleEntry(const QString& fileName, const char* symbol);
