/*
 * Decides a named document's road by its extension: PostScript is converted, executables are
 * refused, and anything else is printed on the settings' printer or, failing that, the installed
 * one. documentConvert runs the PostScript conversion through a PendingOutput. On success it
 * points target at the committed file and adds the text layer.
 */
#include "convert/DocumentRoad.h"

#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/Services.h"
#include "convert/PsJob.h"
#include "convert/Refusal.h"
#include "convert/TextLayer.h"
#include "settings/OutputPrinter.h"

#include <QFileInfo>

namespace {

constexpr int kStandInNoticeSeconds = 3;

// The settings' output printer; without one the installed output printer,
// which the user is told of, as the settings window proposes it.
QString outputPrinter(const Services& services, const ConversionSettings& settings)
{
    // A printer named in the settings wins, and no notice is shown.
    if (!settings.Printer.isEmpty())
        return settings.Printer;
    // Without a printer service the lookup is skipped and the answer is empty, which documentRoad
    // turns into a refusal.
    const QString installed = services.printers ? installedOutputPrinter(*services.printers) : QString();
    if (!installed.isEmpty())
        msgNotice(services,
            QStringLiteral("出力プリンタが設定されていないため「%1」を使います（設定画面で変更できます）")
                .arg(installed),
            kStandInNoticeSeconds);
    return installed;
}

} // namespace

InputKind inputKind(const QString& path)
{
    const QString extension = Path_Ext(path, 1);
    if (extension == QStringLiteral("PS"))
        return InputKind::PostScript;
    if (extension == QStringLiteral("EXE"))
        return InputKind::Executable;
    if (extension == QStringLiteral("XLS"))
        return InputKind::Workbook;
    return InputKind::Document;
}

DocumentRoad documentRoad(const Services& services, const QString& document, const ConversionSettings& settings)
{
    DocumentRoad road;
    road.kind = inputKind(document);
    if (road.kind == InputKind::PostScript) {
        road.road = DocumentRoad::Convert;
        return road;
    }
    // road is still its default Refused here, so returning it after the refusal needs no
    // assignment.
    if (road.kind == InputKind::Executable) {
        showRefusal(services, refusalExe());
        return road;
    }
    road.printer = outputPrinter(services, settings);
    if (road.printer.isEmpty()) {
        showRefusal(services, refusalNoPrinter());
        return road;
    }
    road.road = DocumentRoad::Print;
    return road;
}

int documentConvert(const Services& services, const QString& document, QString& target, PendingOutput::Commit mode,
    const ConversionSettings& settings)
{
    // The target's folder is made first so the pending output can be created beside the target.
    Dir_Make(QFileInfo(target).absolutePath());
    PendingOutput output(target, mode, document);
    const int answer = psFileConvert(services, document, output, settings);
    if (answer == 0) {
        target = output.committedPath();
        textLayerResult(services, target, settings);
    }
    return answer;
}
