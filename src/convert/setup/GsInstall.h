#pragma once

#include "convert/setup/SetupStatus.h"

#include <QString>
#include <QStringList>

struct Services;

// Installing Ghostscript: the distribution's package, or an installer from
// the download servers.

// The name of the distribution's package, the first installer offered.
QString gsPackage();
// The installers offered: the package, then the downloadable installers
// when a download server is configured.
QStringList gsInstallerChoices();

// Installs Ghostscript with the chosen installer (gsRunInstaller) unless
// it is found already ("設定済み").
void Gs_Install(const Services& services, const QString& choice, const SetupStatus& status);
// Runs the chosen installer after asking the user. The package goes through PackageKit (pkcon), else through
// `pkexec apt-get`; a downloaded installer runs only from a folder of this
// user's own, after its digest has matched there. Every step that fails
// says why.
void gsRunInstaller(const Services& services, const QString& choice, const SetupStatus& status);
