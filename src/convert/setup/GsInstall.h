#pragma once

#include "convert/setup/SetupStatus.h"

#include <QString>
#include <QStringList>

struct Services;

// Installing Ghostscript: the distribution's package, or an installer from
// the download servers.

// The name of the distribution's package, the first installer offered.
QString Gs_Package();
// The installers offered: the package, then the downloadable installers
// when a download server is configured.
QStringList Gs_Installer_Choices();

// Installs Ghostscript with the chosen installer (Gs_Run_Installer) unless
// it is found already ("設定済み").
void Gs_Install(const Services& services, const QString& choice, const SetupStatus& status);
// Runs the chosen installer after asking the user. The package goes through PackageKit (pkcon), else through
// `pkexec apt-get`; a downloaded installer runs only from a folder of this
// user's own, after its digest has matched there. Every step that fails
// says why.
void Gs_Run_Installer(const Services& services, const QString& choice, const SetupStatus& status);
