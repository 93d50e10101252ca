#include "startup/Startup.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/NewFiles.h"
#include "common/Paths.h"
#include "common/Services.h"
#include "convert/Ghostscript.h"
#include "convert/JobStore.h"
#include "convert/PrinterQueue.h"
#include "platform/Ui.h"
#include "settings/Identity.h"
#include "settings/SettingsFile.h"
#include "startup/Intake.h"

#include <QFileInfo>

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kUnwritableFolder = QStringLiteral("出力フォルダに書き込めません : ");
const QString kForeignFolder
    = QStringLiteral("出力フォルダが他のユーザーのフォルダへのリンクのため、書き込みません : ");

bool writableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() && info.isExecutable();
}

// Where a print job that failed for a cause that can pass is: in the print
// queue that passed it on, in the file `kept`, or nowhere.
QString whereTheJobIs(const QString& kept, const QString& folderTried)
{
    if (printJobQueued())
        return QStringLiteral(
            "ジョブは印刷キューに保留されます。原因を取り除いてから、印刷キューでジョブを解放してください");
    if (!kept.isEmpty())
        return QStringLiteral("ジョブを保存しました : ") + kept;
    return QStringLiteral("ジョブを保存できませんでした : ") + folderTried;
}

// The output folder cannot take the job (`reason`): the user is told where
// the job went, the error log (in a folder that can be written) has it too. A
// print job not kept by its queue is kept in the user folder.
void refuseOutputFolder(const Context& context, const QString& reason, const QStringList& arguments, QIODevice& input)
{
    const QString folder = context.settings.Output_Folder;
    QString message = reason + folder;
    if (!namesDocument(arguments)) {
        const bool queued = printJobQueued();
        const QString kept = queued ? QString() : keepPrintJob(context.services, input, context.User_Folder);
        if (queued || !kept.isEmpty() || input.isReadable())
            message += u'\n' + whereTheJobIs(kept, context.User_Folder);
    }
    reportFailure(context.services, Err::PathFileAccess, message, QStringLiteral("Main : ") + folder);
}

// The loaded settings made ready for use: an output folder that exists and
// ends with a separator, and "PDFimg" taken as a TIF made into a PDF.
void completeSettings(ConversionSettings& settings, const QString& userFolder)
{
    if (settings.Output_Folder.isEmpty())
        settings.Output_Folder = userFolder + QStringLiteral("VedIdozad");
    Dir_Make(settings.Output_Folder);
    settings.Output_Folder = Path_AddSep(settings.Output_Folder);

    if (settings.Format == QStringLiteral("PDFimg")) {
        settings.Format = QStringLiteral("TIF");
        settings.Pdf_Img = 1;
    }
}

void resolveSettings(Context& context)
{
    const QString baseName = context.services.exeBaseName;
    context.Settings_Path = context.User_Folder + baseName + QStringLiteral(".ini");

    // Filled apart and taken over once complete, so that a message while
    // loading is logged in the user folder, not in an output folder not yet made.
    ConversionSettings settings;
    Load_Settings(context.services, settings, context.Settings_Path);
    completeSettings(settings, context.User_Folder);
    context.settings = settings;
}

// Without Ghostscript nothing converts: the settings window says so and leads
// to its setup. What was saved there holds for this job too. Each conversion
// looks for Ghostscript again.
void settingsWithoutGhostscript(Context& context)
{
    QString found;
    if (Gs_Find(context.services, found) == 1 || !context.Open_Settings)
        return;
    context.Open_Settings();
    completeSettings(context.settings, context.User_Folder);
}

// Reads the identity; while no ID is recorded, tells the user and shows the
// registration window. False when the user leaves it without an identity
// file, or no window can be shown.
bool registeredUser(Context& context)
{
    while (!Krv_uid_get(context.services, context.identity, context.User_Folder)) {
        const QString identityPath = Identity_Path(context.User_Folder);
        Msg_Box(context.services,
            context.services.exeBaseName + QStringLiteral(" : ユーザーＩＤを登録してください。") + identityPath,
            Ui::OkOnly, kConfirm);
        if (!context.Register_User)
            return false;
        context.Register_User();
        if (!QFileInfo::exists(identityPath))
            return false;
    }
    return true;
}

} // namespace

StartupResult Main(Context& context, const QStringList& arguments, QIODevice& input)
{
    StartupResult result;
    const RootPaths roots = Make_Root_Paths(context.services);
    context.User_Folder = roots.User_Folder;
    if (!registeredUser(context)) {
        result.end = StartupResult::End::Quit;
        result.exitStatus = ExitCode::NotRegistered;
        return result;
    }
    if (context.identity.Shared_Root.isEmpty())
        context.identity.Shared_Root = roots.manageFolder;
    resolveSettings(context);
    settingsWithoutGhostscript(context);
    // A run with more rights than the folder's owner (root) would put its
    // files where that user's own would go.
    const bool foreign = foreignLinkFolder(context.settings.Output_Folder);
    if (foreign || !writableFolder(context.settings.Output_Folder)) {
        refuseOutputFolder(context, foreign ? kForeignFolder : kUnwritableFolder, arguments, input);
        result.end = StartupResult::End::Quit;
        if (!namesDocument(arguments))
            result.exitStatus = ExitCode::TryAgain;
        return result;
    }

    const IntakeResult intake = jobIntake(context, arguments, input);
    if (intake.tryAgain) {
        reportFailure(context.services, intake.failure, whereTheJobIs(intake.kept, context.User_Folder),
            QStringLiteral("Main : ") + context.settings.Output_Folder);
        result.exitStatus = ExitCode::TryAgain;
    }
    result.fileName = intake.fileName;
    result.end = intake.quit ? StartupResult::End::Quit : StartupResult::End::OpenWindow;
    if (intake.parked) {
        result.exitStatus = ExitCode::Success;
        return result;
    }
    const QFileInfo produced(intake.path);
    if (!intake.path.isEmpty() && produced.isFile() && produced.size() > 0) {
        result.path = intake.path;
        result.exitStatus = ExitCode::Success;
    }
    return result;
}
