#include "startup/Startup.h"

#include "common/DateText.h"
#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/NewFiles.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Runtime.h"
#include "convert/Ghostscript.h"
#include "convert/PdfJob.h"
#include "convert/PsJob.h"
#include "platform/Ui.h"
#include "settings/Identity.h"
#include "settings/SettingsFile.h"
#include "startup/Intake.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kUnwritableFolder = QStringLiteral("出力フォルダに書き込めません : ");
const QString kForeignFolder
    = QStringLiteral("出力フォルダが他のユーザーのフォルダへのリンクのため、書き込みません : ");

bool writableFolder(const QString& folder)
{
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Stores the print job waiting on `input` as a file of its own in `folder`,
// ending as its kind does (".PS", or ".job.pdf" for a PDF). Answers its
// path, "" when there was no job or it could not be stored.
QString keepPrintJob(QIODevice& input, const QString& folder)
{
    if (!writableFolder(folder))
        return {};
    const QString base = Path_AddSep(folder) + runtime().exeBaseName + u'-'
        + DateTime_Text(QStringLiteral("yyyymmdd-HHMMSS"), QDateTime::currentDateTime()) + u'-'
        + QString::number(QCoreApplication::applicationPid());
    PendingOutput kept(base + QStringLiteral(".PS"), PendingOutput::Commit::AsNew);
    Steps::Failure failure = kept.reserve();
    if (failure.number == 0)
        failure = Ps_Job_Write(input, {}, kept.path());
    if (failure.number == 0 && Is_Pdf_File(kept.path()))
        kept.retarget(base + QString::fromLatin1(kPdfJobSuffix));
    if (failure.number == 0)
        failure = kept.commit();
    return failure.number == 0 ? kept.committedPath() : QString();
}

// The output folder cannot take the job (`reason`): the user is told where
// the job went, the error log (in a folder that can be written) has it too.
void refuseOutputFolder(const Context& context, const QString& reason, const QStringList& arguments, QIODevice& input)
{
    const QString folder = context.settings.Output_Folder;
    QString message = reason + folder;
    if (!Names_Document(arguments)) {
        const QString kept = keepPrintJob(input, context.User_Folder);
        if (!kept.isEmpty())
            message += QStringLiteral("\nジョブを保存しました : ") + kept;
        else if (input.isReadable())
            message += QStringLiteral("\nジョブを保存できませんでした : ") + context.User_Folder;
    }
    Report_Failure(Err::PathFileAccess, message, QStringLiteral("Main : ") + folder);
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
    const QString baseName = runtime().exeBaseName;
    context.Settings_Path = context.User_Folder + baseName + QStringLiteral(".ini");

    // Filled apart and taken over once complete, so that a message while
    // loading is logged in the user folder, not in an output folder not yet made.
    ConversionSettings settings;
    Load_Settings(settings, context.Settings_Path);
    completeSettings(settings, context.User_Folder);
    context.settings = settings;
}

// Without Ghostscript nothing converts: the settings window says so and leads
// to its setup. What was saved there holds for this job too. Each conversion
// looks for Ghostscript again.
void settingsWithoutGhostscript(Context& context)
{
    QString found;
    if (Gs_Find(found) == 1 || !context.Open_Settings)
        return;
    context.Open_Settings();
    completeSettings(context.settings, context.User_Folder);
}

// Reads the identity; while no ID is recorded, tells the user and shows the
// registration window. False when the user leaves it without an identity
// file, or no window can be shown.
bool registeredUser(Context& context)
{
    while (!Krv_uid_get(context.identity, context.User_Folder)) {
        const QString identityPath = Identity_Path(context.User_Folder);
        Msg_Box(runtime().exeBaseName + QStringLiteral(" : ユーザーＩＤを登録してください。") + identityPath,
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
    const RootPaths roots = Make_Root_Paths();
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
    if (Foreign_Link_Folder(context.settings.Output_Folder)) {
        refuseOutputFolder(context, kForeignFolder, arguments, input);
        result.end = StartupResult::End::Quit;
        return result;
    }
    if (!writableFolder(context.settings.Output_Folder)) {
        refuseOutputFolder(context, kUnwritableFolder, arguments, input);
        result.end = StartupResult::End::Quit;
        return result;
    }

    const IntakeResult intake = Job_Intake(context, arguments, input);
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
