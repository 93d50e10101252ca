#pragma once

#include "convert/setup/SetupStatus.h"

#include <QString>

struct Services;

// What the Ghostscript setup window does, apart from its widgets.

// On opening: finds Ghostscript unless `Gs_Exe_Path` names it already;
// answers whether it is found, after telling the user to run the setup when
// it is not.
bool gsSetupOpen(const Services& services, QString& Gs_Exe_Path);
// "閉": a path naming an existing file becomes the whole content of
// <root>/GS/GS.TXT; any other non-empty text is told as not found.
void gsRemember(const Services& services, const QString& path);
// "セットアップ": installs Ghostscript with the chosen installer, then sets up
// the output printer; the status is cleared at the end.
void gsSetup(const Services& services, const QString& choice, const SetupStatus& status);
// "GS URL > Open": the Ghostscript project's address, opened in the browser
// unless the user answers No.
void gsUrlOpen(const Services& services);
