#pragma once

#include <QIcon>

// R3817's own icon: the one of the installed icon theme ("r3817"), else the
// copy built into the program.
QIcon appIcon();
