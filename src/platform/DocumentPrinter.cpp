#include "platform/DocumentPrinter.h"

#include "platform/ChildProcesses.h"
#include "platform/Printers.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

constexpr int kSubmitTimeoutMs = 60 * 1000;
// A first start of LibreOffice builds its profile, which takes a while.
constexpr int kRenderTimeoutMs = 5 * 60 * 1000;

// MIME types (and the prefixes of their families) that LibreOffice renders.
const QStringList kOfficeTypes = {
    QStringLiteral("application/vnd.oasis.opendocument."),
    QStringLiteral("application/vnd.openxmlformats-officedocument."),
    QStringLiteral("application/msword"),
    QStringLiteral("application/vnd.ms-word"),
    QStringLiteral("application/vnd.ms-excel"),
    QStringLiteral("application/vnd.ms-powerpoint"),
    QStringLiteral("application/rtf"),
};

bool isOffice(const QMimeType& type)
{
    for (const QString& name : QStringList { type.name() } + type.aliases()) {
        for (const QString& office : kOfficeTypes) {
            if (name.startsWith(office))
                return true;
        }
    }
    return false;
}

enum class RunEnd { NotStarted, Failed, Succeeded };

// Runs the program to its end on an empty standard input; a run that
// outlasts the timeout is killed and counts as failed.
RunEnd runToEnd(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs)
{
    process.setStandardInputFile(QProcess::nullDevice());
    Tie_To_Program(process);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return RunEnd::NotStarted;
    const WatchedChild watched(process.processId());
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return RunEnd::Failed;
    }
    const bool succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return succeeded ? RunEnd::Succeeded : RunEnd::Failed;
}

int submit(const QString& file, const QString& title, const QString& printer)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        return Printers::NoPrintCommand;
    QStringList arguments;
    if (!printer.isEmpty())
        arguments << QStringLiteral("-d") << printer;
    arguments << QStringLiteral("-t") << title << file;

    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    // lp's own words tell why a queue refused the job.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    switch (runToEnd(process, lp, arguments, kSubmitTimeoutMs)) {
    case RunEnd::NotStarted:
        return Printers::NoPrintCommand;
    case RunEnd::Failed:
        return Printers::CommandFailed;
    case RunEnd::Succeeded:
        break;
    }
    return Printers::Printed;
}

// LibreOffice renders the document into a PDF of its own in a private
// folder, with a private profile so that runs at the same time do not meet;
// the PDF is submitted before the folder goes.
int renderAndSubmit(const QString& document, const QString& printer)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return Printers::NoPrintCommand;
    const QTemporaryDir work;
    if (!work.isValid())
        return Printers::CommandFailed;
    const QString profile = work.filePath(QStringLiteral("profile"));
    const QString rendered = work.filePath(QStringLiteral("pdf"));
    const QStringList arguments = { QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
        QStringLiteral("pdf"), QStringLiteral("--outdir"), rendered, document };

    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const RunEnd end = runToEnd(process, office, arguments, kRenderTimeoutMs);
    if (end == RunEnd::NotStarted)
        return Printers::NoPrintCommand;
    // LibreOffice may end with 0 without having written anything.
    const QFileInfoList pdfs = QDir(rendered).entryInfoList({ QStringLiteral("*.pdf") }, QDir::Files);
    if (end == RunEnd::Failed || pdfs.isEmpty() || pdfs.first().size() == 0)
        return Printers::CommandFailed;
    return submit(pdfs.first().absoluteFilePath(), QFileInfo(document).fileName(), printer);
}

} // namespace

namespace DocumentPrinter {

Route routeFor(const QString& path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // Before the text types: RTF counts as text too.
    if (isOffice(type))
        return Route::ThroughOffice;
    const QString name = type.name();
    if (type.inherits(QStringLiteral("application/pdf")) || type.inherits(QStringLiteral("application/postscript"))
        || name.startsWith(QStringLiteral("image/")) || name.startsWith(QStringLiteral("text/")))
        return Route::AsItIs;
    return Route::None;
}

int print(const QString& path, const QString& printer)
{
    const QFileInfo document(path);
    if (!document.absoluteDir().exists())
        return Printers::PathNotFound;
    if (!document.isFile())
        return Printers::FileNotFound;
    const QString absolute = document.absoluteFilePath();
    switch (routeFor(absolute)) {
    case Route::AsItIs:
        return submit(absolute, document.fileName(), printer);
    case Route::ThroughOffice:
        return renderAndSubmit(absolute, printer);
    case Route::None:
        break;
    }
    return Printers::NoPrintCommand;
}

} // namespace DocumentPrinter
