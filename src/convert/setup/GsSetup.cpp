/*
 * Holds the Ghostscript setup window's actions as plain functions taking Services, so the dialog
 * only passes in its widgets' values and its status line.
 */
#include "convert/setup/GsSetup.h"

#include "common/KrvRoot.h"
#include "common/MsgBox.h"
#include "common/Shell.h"
#include "common/WholeFile.h"
#include "convert/Ghostscript.h"
#include "convert/setup/GsInstall.h"
#include "convert/setup/OutputPrinterSetup.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kProjectAddress = QStringLiteral("https://www.ghostscript.com/");

} // namespace

bool gsSetupOpen(const Services& services, QString& Gs_Exe_Path)
{
    // Only an empty path is filled in. The answer comes from a second, separate Gs_Find, so a path
    // the caller set does not by itself count as found.
    if (Gs_Exe_Path.isEmpty())
        Gs_Find(services, Gs_Exe_Path);
    QString found;
    if (Gs_Find(services, found))
        return true;
    Msg_Box(services, QStringLiteral(" SETUP を実行してください"), Ui::YesNo, kConfirm);
    return false;
}

void gsRemember(const Services& services, const QString& path)
{
    if (QFileInfo(path).isFile()) {
        // The folder is created first because the path is saved as the whole content of GS.TXT
        // inside it.
        const QString folder = Krv_Root() + QStringLiteral("GS/");
        QDir().mkpath(folder);
        FileSave_BUF(services, path, folder + QStringLiteral("GS.TXT"));
    } else if (!path.isEmpty()) {
        Msg_Box(services, QStringLiteral("ファイルが見つかりません:") + path, Ui::YesNo, kConfirm);
    }
}

void gsSetup(const Services& services, const QString& choice, const SetupStatus& status)
{
    Gs_Install(services, choice, status);
    outputPrinterSetup(services, status);
    status({});
}

void gsUrlOpen(const Services& services)
{
    // Only a No answer cancels; any other answer opens the project's address.
    if (Msg_Box(services, kProjectAddress, Ui::YesNo, QStringLiteral("次のURLを開きます")) != Ui::No)
        Open_Browser(services, kProjectAddress);
}
