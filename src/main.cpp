// R3817: converts the document named on the command line, or the print job on
// standard input, and presents the result.

#include "WindowSide.h"
#include "common/KrvRoot.h"
#include "common/ProgramHelp.h"
#include "common/Services.h"
#include "pdfsec/PdfASecurity.h"
#include "platform/ChildProcesses.h"
#include "platform/CupsPrinters.h"
#include "platform/Display.h"
#include "platform/HeadlessUi.h"
#include "platform/Modules.h"
#include "platform/QtProcesses.h"
#include "platform/StatusChannel.h"
#include "platform/UnixSession.h"
#include "platform/XdgDesktop.h"
#include "startup/Startup.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

const ProgramHelp kHelp {
    "R3817",
    "usage: R3817 DOCUMENT [TARGET [BAT|END]...]\n"
    "       R3817 [PDF|PDFA|PDFIMG|TIF|FAX|JPG|PNG|BMP|COLOR|MONO|OCR|DPI]... < JOB\n",
    "Converts DOCUMENT into TARGET, whose extension sets the format (PostScript\n"
    "directly, other documents printed to the output printer), or the print job\n"
    "(PostScript or PDF) on standard input into the output folder, as PDF or\n"
    "page images through Ghostscript; on a display the result then opens in\n"
    "R3817's window. BAT or END ends the run after the conversion. A document\n"
    "named like an option is given with its folder: ./--help.\n",
};

// The windows module's side of the program, with its application; null, the
// reason told, when the module cannot be loaded.
std::unique_ptr<WindowSide> openWindows(int& argc, char** argv, Processes& processes)
{
    const ModuleEntry entry = moduleEntry(QString::fromLatin1(kWindowsModule), kWindowsEntry);
    if (!entry.function) {
        std::fprintf(stderr, "R3817: the windows cannot be opened: %s\n", entry.failure.toLocal8Bit().constData());
        return nullptr;
    }
    return std::unique_ptr<WindowSide>(reinterpret_cast<OpenWindowsFunction>(entry.function)(argc, argv, processes));
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = answerHelpOrVersion(argc, argv, kHelp))
        return *answered;
    stopChildrenOnEndSignals();
    // Taken before any program is started, so that none inherits it.
    StatusChannel statusChannel = StatusChannel::take();

    // Taken before Qt removes the options it knows from argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QtProcesses processes;
    std::unique_ptr<WindowSide> windows;
    std::unique_ptr<QCoreApplication> headlessApp;
    if (DisplaySituation::read().hasDisplay) {
        windows = openWindows(argc, argv, processes);
        if (!windows)
            return ExitCode::NoResult;
    } else {
        headlessApp = std::make_unique<QCoreApplication>(argc, argv);
    }

    HeadlessUi textUi;
    UnixSession session;
    XdgDesktop desktop(processes);
    CupsPrinters printers(processes);
    Services services;
    services.ui = windows ? &windows->ui() : &textUi;
    services.desktop = windows ? &windows->desktop() : &desktop;
    services.printers = &printers;
    services.processes = &processes;
    services.session = &session;
    services.pagesDone = [&statusChannel](int pages) { statusChannel.pagesDone(pages); };
    services.identifyFromExecutable(Krv_Root());
    Context context(services);
    services.folders = &context;
    if (windows)
        windows->attach(services);

    // A terminal is no print job: started from a shell, the program does not
    // wait for typed input. The job is read straight from the descriptor, in
    // the reader's blocks, past the C library's small buffer.
    QFile standardInput;
    QBuffer noJob;
    noJob.open(QIODevice::ReadOnly);
    QIODevice* input = &noJob;
    if (!isatty(STDIN_FILENO)
        && standardInput.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        input = &standardInput;

    if (windows) {
        context.Register_User = [&windows, &context] { windows->registerUser(context); };
        context.Open_Settings = [&windows, &context] { windows->showSettings(context); };
    }
    const StartupResult result = Main(context, arguments, *input);
    pdfASecurityNotice(context, result.path);
    // The job's result is complete: through the session agent the print job
    // ends now, and the window below is the user's, apart from the queue.
    statusChannel.report(result.exitStatus);
    if (result.end == StartupResult::End::OpenWindow && windows) {
        windows->showMainWindow(context, result.fileName);
        return result.exitStatus;
    }
    // Without a display the result's path stands in for the window.
    if (result.end == StartupResult::End::OpenWindow && !result.path.isEmpty())
        std::printf("%s\n", result.path.toUtf8().constData());
    return result.exitStatus;
}
