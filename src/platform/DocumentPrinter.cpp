#include "platform/DocumentPrinter.h"

#include "platform/Printers.h"
#include "platform/Processes.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int kSubmitTimeLimitSeconds = 60;
// A first start of LibreOffice builds its profile, which takes a while.
constexpr int kRenderTimeLimitSeconds = 5 * 60;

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

RunConditions limitedTo(int seconds)
{
    RunConditions conditions;
    conditions.timeLimitSeconds = seconds;
    return conditions;
}

int submit(Processes& processes, const QString& file, const QString& title, const QString& printer)
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        return Printers::NoPrintCommand;
    QStringList arguments;
    if (!printer.isEmpty())
        arguments << QStringLiteral("-d") << printer;
    arguments << QStringLiteral("-t") << title << file;

    const ProgramRun run = processes.run(lp, arguments, limitedTo(kSubmitTimeLimitSeconds));
    // lp's own words tell why a queue refused the job.
    std::fwrite(run.standardError.constData(), 1, size_t(run.standardError.size()), stderr);
    if (!run.started)
        return Printers::NoPrintCommand;
    return run.succeeded() ? int(Printers::Printed) : int(Printers::CommandFailed);
}

// LibreOffice renders the document into a PDF of its own in a private
// folder, with a private profile so that runs at the same time do not meet;
// the PDF is submitted before the folder goes.
int renderAndSubmit(Processes& processes, const QString& document, const QString& printer)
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

    const ProgramRun run = processes.run(office, arguments, limitedTo(kRenderTimeLimitSeconds));
    if (!run.started)
        return Printers::NoPrintCommand;
    // LibreOffice may end with 0 without having written anything.
    const QFileInfoList pdfs = QDir(rendered).entryInfoList({ QStringLiteral("*.pdf") }, QDir::Files);
    if (!run.succeeded() || pdfs.isEmpty() || pdfs.first().size() == 0)
        return Printers::CommandFailed;
    return submit(processes, pdfs.first().absoluteFilePath(), QFileInfo(document).fileName(), printer);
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

int print(Processes& processes, const QString& path, const QString& printer)
{
    const QFileInfo document(path);
    if (!document.absoluteDir().exists())
        return Printers::PathNotFound;
    if (!document.isFile())
        return Printers::FileNotFound;
    const QString absolute = document.absoluteFilePath();
    switch (routeFor(absolute)) {
    case Route::AsItIs:
        return submit(processes, absolute, document.fileName(), printer);
    case Route::ThroughOffice:
        return renderAndSubmit(processes, absolute, printer);
    case Route::None:
        break;
    }
    return Printers::NoPrintCommand;
}

} // namespace DocumentPrinter
