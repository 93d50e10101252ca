/*
 * Starts programs and opens documents, addresses and folders through the desktop and process ports
 * of Services. A command text is split into words, its program is looked up with Search_path, and
 * it is started inside a Steps run, so a start failure is reported as FileNotFound and may be
 * retried. For the unattended programs, noticeInstead replaces that report with a passing notice.
 * Opening goes through openOnDesktop, which tells of a failure at once and again through the
 * callback when the desktop learns of it later. Assoc_Command finds a type's program through MIME
 * data and desktop entries.
 */
#include "common/Shell.h"

#include "common/DesktopEntry.h"
#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/Paths.h"
#include "common/Process.h"
#include "common/Services.h"
#include "common/Steps.h"
#include "platform/CommandWords.h"
#include "platform/Desktop.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kPrintersPage = QStringLiteral("http://localhost:631/printers/");
// The desktop-neutral printer settings; without it, the scheduler's own page.
const QString kPrinterSettingsTool = QStringLiteral("system-config-printer");
const QString kNoBrowser
    = QStringLiteral("ブラウザを開けません。ブラウザをインストールし、既定のブラウザに設定してください。");
const QStringList kPackageTools
    = { QStringLiteral("gnome-software"), QStringLiteral("plasma-discover"), QStringLiteral("synaptic-pkexec") };

void showBox(const Services& services, const QString& text)
{
    if (Ui* ui = services.ui)
        ui->messageBox(text, Ui::OkOnly, kConfirm);
}

// Opens on the desktop; `tell` is told of a failure, also of one that shows
// only after the answer (the opener found no application after all).
int openOnDesktop(const Services& services, const QString& target, const std::function<void(int result)>& tell)
{
    Desktop* desktop = services.desktop;
    // Without a desktop port the result is NoAssociation, which then reaches `tell` like any other
    // failure.
    const int result = desktop ? desktop->open(target, tell) : int(Desktop::NoAssociation);
    // Any result but Opened is told here at once; the desktop may also call `tell` later with a
    // failure it finds after answering.
    if (result != Desktop::Opened)
        tell(result);
    return result;
}

// Opens the target; the user is told why it could not be opened: the target
// followed by the shell's text.
int openAndTell(const Services& services, const QString& target)
{
    // The callback holds `services` by reference and may run after this call returns, so the
    // Services must outlive the pending open.
    return openOnDesktop(services, target, [&services, target](int result) {
        const QString text = shellResultText(result);
        // A result shellResultText has no words for shows no box.
        if (!text.isEmpty())
            showBox(services, target + text);
    });
}

// Opens the address in the browser; when no browser opens it, the user is
// told `sentence`, the address and the shell's text behind it.
void openAddress(const Services& services, const QString& url, const QString& sentence)
{
    openOnDesktop(services, url, [&services, url, sentence](int result) {
        // Every browser failure is reported as FileNotFound, with the desktop's result only as
        // text behind the address.
        reportFailure(services, { Err::FileNotFound, sentence, url + shellResultText(result) },
            QStringLiteral("Open_Browser : ") + url);
    });
}

bool noticeInstead(const Services& services, int number, const QString& command)
{
    // Only Q1840, Q1851 and Q1872 take this path; any other program's failure goes on to the usual
    // report.
    if (!services.startFailuresPass())
        return false;
    if (services.ui)
        services.ui->notice(services.exeBaseName + QStringLiteral("/Shell_run/") + command + QStringLiteral("/ERR:")
                + QString::number(number) + u'/' + errDescription(number),
            QStringLiteral("確認"), 5, false);
    // True even without a Ui, so Steps leaves at once with no report and no retry.
    return true;
}

int start(
    const Services& services, const QString& program, const QStringList& arguments, int waitFlag, Steps::Report report)
{
    const QString command = commandText(program, arguments);
    Steps steps(services, QStringLiteral("Shell_run : ") + command, report);
    steps.handleItself([&services, &command](int number) { return noticeInstead(services, number, command); });
    bool waited = false;
    steps.run([&] {
        const ProgramRun run = Run_Program(services, program, arguments, waitFlag != 0);
        // A program that did not start counts as FileNotFound, which Steps reports and may run
        // again.
        if (!run.started)
            return Err::FileNotFound;
        waited = run.finished;
        return 0;
    });
    // 1 only when the last start waited until the program finished; a skipped or abandoned failure
    // gives 0.
    return waited ? 1 : 0;
}

QStringList applicationFolders()
{
    // XDG base-directory defaults apply when the variables are unset or empty: ~/.local/share and
    // /usr/local/share:/usr/share.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders;
    // The user's data folder comes first, so desktopEntryPath prefers the user's entries over the
    // system's.
    for (const QString& folder : QStringList { dataHome } + dataDirs.split(u':', Qt::SkipEmptyParts))
        folders << Path_AddSep(folder) + QStringLiteral("applications");
    return folders;
}

QString desktopEntryPath(const QString& entryName)
{
    for (const QString& folder : applicationFolders()) {
        const QString candidate = folder + u'/' + entryName;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

} // namespace

QString shellResultText(int result)
{
    switch (result) {
    case Desktop::FileNotFound:
        return QStringLiteral(" : ファイルが見つかりません");
    case Desktop::PathNotFound:
        return QStringLiteral(" : パスが見つかりません");
    case Desktop::NoAssociation:
        return QStringLiteral(" : 関連づけが設定されていません");
    default:
        return {};
    }
}

bool hasUrlScheme(const QString& text, Qt::CaseSensitivity sensitivity)
{
    for (const char* scheme : { "http://", "https://", "file://", "ftp://" }) {
        if (text.startsWith(QLatin1String(scheme), sensitivity))
            return true;
    }
    return false;
}

void Shell_file(const Services& services, const QString& document, int waitFlag, const QString& extension)
{
    // An empty path, or one that is not an existing file, does nothing.
    if (document.isEmpty() || !QFileInfo(document).isFile())
        return;
    const QString ext = extension.isEmpty() ? Path_Ext(document) : extension;
    const QString program = Assoc_Command(services, u'.' + ext);
    if (!program.isEmpty()) {
        // A registered program gets the document as its only argument.
        shellRunArgv(services, program, { document }, 1, waitFlag);
        return;
    }
    // The desktop opens it only when no program is registered; results 2 and 3 get texts of their
    // own here.
    openOnDesktop(services, document, [&services, document](int result) {
        if (result == Desktop::FileNotFound)
            showBox(services, document + QStringLiteral(" :  2 App Pg がファイルが見つけられません"));
        else if (result == Desktop::PathNotFound)
            showBox(services, document + QStringLiteral(" :  3 パスが見つかりません"));
        else
            showBox(services, document + shellResultText(result));
    });
}

int Open_Url(const Services& services, const QString& text)
{
    // Only lower-case schemes count here, while Shell_run accepts any case.
    if (hasUrlScheme(text, Qt::CaseSensitive)) {
        Open_Browser(services, text);
        return 0;
    }
    // Text that is neither an address nor an existing file gives 0 without opening anything.
    if (!QFileInfo(text).isFile())
        return 0;
    const int result = openAndTell(services, text);
    // Results up to 32 are passed back; larger ones give 0.
    return result <= 32 ? result : 0;
}

void Open_Browser(const Services& services, const QString& url)
{
    openAddress(services, url, kNoBrowser);
}

QString Assoc_Command(const Services& services, const QString& text)
{
    // Everything after the last dot, trimmed; with no dot the whole text is the extension, so
    // "pdf", ".pdf" and "a.pdf" all give "pdf".
    const QString ext = text.mid(text.lastIndexOf(u'.') + 1).trimmed();
    if (ext.isEmpty())
        return {};
    // The name "x.<ext>" lets the database match by extension alone without reading any file.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
    // The default type stands for an unknown extension, which has no default application.
    if (!type.isValid() || type.isDefault())
        return {};
    Desktop* desktop = services.desktop;
    const QString entryName = desktop ? desktop->defaultApplication(type.name()) : QString();
    if (entryName.isEmpty())
        return {};
    const QString entry = desktopEntryPath(entryName);
    if (entry.isEmpty())
        return {};
    // Only the entry's first Exec word is kept; its arguments and field codes are dropped.
    const QStringList words = desktopExecWords(desktopEntryValue(entry, QStringLiteral("Exec")));
    if (words.isEmpty())
        return {};
    const QString program = Search_path(services, words.first());
    return QFileInfo(program).isFile() ? program : QString();
}

void Explorer_Open(const Services& services, const QString& folder)
{
    openAndTell(services, folder);
}

void Printers_Folder_Open(const Services& services)
{
    // Without the settings tool on the path, the CUPS printers page opens in the browser.
    const QString tool = Search_path(services, kPrinterSettingsTool);
    if (tool.isEmpty())
        openAddress(services, kPrintersPage,
            QStringLiteral("プリンタの設定を開けません。プリンタの設定ツール (system-config-printer) "
                           "かブラウザをインストールしてください。"));
    else
        shellRunArgv(services, tool, {}, 1, 0);
}

bool Add_Remove_Programs(const Services& services, int endFlag)
{
    Ui* ui = services.ui;
    // With no Ui, or any answer but Yes, the call leaves with false whatever the end flag.
    if (!ui || ui->messageBox(QStringLiteral("「プログラムの変更と削除」を開きます"), Ui::YesNo, kConfirm) != Ui::Yes)
        return false;
    QString tool;
    // The tools are tried in list order, and the first one found on the path is started.
    for (const QString& name : kPackageTools) {
        tool = Search_path(services, name);
        if (!tool.isEmpty())
            break;
    }
    if (tool.isEmpty())
        ui->notice(QStringLiteral("ソフトウェアの管理ツールが見つかりません"), kConfirm, 5, false);
    else
        shellRunArgv(services, tool, {}, 1, 0);
    // The end flag decides even when no tool was found.
    return endFlag == 1;
}

int Shell_run(const Services& services, const QString& commandLine, int windowStyle, int waitFlag)
{
    if (hasUrlScheme(commandLine, Qt::CaseInsensitive)) {
        Open_Browser(services, commandLine);
        return 0;
    }
    QStringList words = commandWords(commandLine);
    if (words.isEmpty())
        return 0;
    const QString program = words.takeFirst();
    return shellRunArgv(services, program, words, windowStyle, waitFlag);
}

int shellRunArgv(const Services& services, const QString& program, const QStringList& arguments, int, int waitFlag)
{
    // A program not found on the path is started under the name as given.
    const QString found = Search_path(services, program);
    return start(services, found.isEmpty() ? program : found, arguments, waitFlag, Steps::Report::LastLog);
}

int Shell_run_Arg(const Services& services, const QString& program, const QString& argument, int, int waitFlag)
{
    const QStringList arguments = argument.isEmpty() ? QStringList() : QStringList { argument };
    // Unlike shellRunArgv, the program is not looked up with Search_path, and failures go to the
    // error log.
    return start(services, program, arguments, waitFlag, Steps::Report::ErrorLog);
}
