#include "convert/DocumentRoad.h"

#include "common/FileSystem.h"
#include "common/Paths.h"
#include "convert/PsJob.h"
#include "convert/Refusal.h"

#include <QFileInfo>

InputKind Input_Kind(const QString& path)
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

int Document_Convert(const QString& document, QString& target, PendingOutput::Commit mode,
    const ConversionSettings& settings, const std::function<int(InputKind kind)>& print)
{
    const InputKind kind = Input_Kind(document);
    if (kind == InputKind::PostScript) {
        if (Refused_As_Own_Target(document, target))
            return kNothingConverted;
        Dir_Make(QFileInfo(target).absolutePath());
        PendingOutput output(target, mode, document);
        const int answer = Ps_File_Convert(document, output, settings);
        if (answer == 0)
            target = output.committedPath();
        return answer;
    }
    if (kind == InputKind::Executable)
        Show_Refusal(Refusal_Exe());
    else if (settings.Printer.isEmpty())
        Show_Refusal(Refusal_NoPrinter());
    else
        return print(kind);
    return kNothingConverted;
}
