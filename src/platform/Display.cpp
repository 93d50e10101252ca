/*
 * Sets hasDisplay when any of three display variables is non-empty; an empty value counts as
 * unset.
 */
#include "platform/Display.h"

#include <QtGlobal>

DisplaySituation DisplaySituation::read()
{
    DisplaySituation s;
    s.hasDisplay = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    return s;
}
