#include "startup/InputDispatch.h"

#include "common/FileSystem.h"
#include "common/Paths.h"
#include "common/Runtime.h"
#include "convert/PsJob.h"
#include "convert/Refusal.h"

namespace {

constexpr int kNothingConverted = -1;

} // namespace

int Input_Dispatch(Context& context, const QString& input)
{
    ConversionSettings& settings = context.settings;
    QString& target = context.job.Job_Target;
    if (!target.isEmpty())
        settings.Format = Path_Ext(target);
    else
        target = Path_AddSep(settings.Output_Folder) + Path_BaseName(input) + u'.' + settings.Format;

    int answer = kNothingConverted;
    const QString extension = Path_Ext(input, 1);
    if (extension == QStringLiteral("PS"))
        answer = Ps_File_Convert(input, target, settings);
    else if (extension == QStringLiteral("EXE"))
        Show_Refusal(Refusal_Exe());
    else if (settings.Printer.isEmpty())
        Show_Refusal(Refusal_NoPrinter());
    else
        Print_Road_Unavailable();

    if (runtime().exeBaseName.toUpper() == QStringLiteral("J6475")) {
        const PathParts parts = Path_Split(input);
        File_del(Path_Join(parts.drive, parts.folder, parts.baseName + QStringLiteral(".GO")));
    }
    return answer;
}
