#pragma once

#include <QString>

// Whether this process is a program of the build tree it was built in (R3817
// and the test programs run from build/), as against an installed copy. Such
// a program takes the files of its own sources and build; any other the
// installed ones, so that neither mixes in files of another version.
bool runsInBuildTree();

// `inBuildTree` for a program of the build tree, else `installed`.
QString buildOrInstalled(const QString& inBuildTree, const QString& installed);
