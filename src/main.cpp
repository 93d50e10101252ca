// R3817: converts the document named on the command line, or the print job on
// standard input, and presents the result.

#include "common/KrvRoot.h"
#include "common/Runtime.h"
#include "common/ui/QtTranslations.h"
#include "common/ui/WindowUi.h"
#include "mainwin/ui/Form1.h"
#include "platform/ChildProcesses.h"
#include "platform/CupsPrinters.h"
#include "platform/Display.h"
#include "platform/HeadlessUi.h"
#include "platform/QtProcesses.h"
#include "platform/UnixSession.h"
#include "platform/ui/XdgDesktop.h"
#include "settings/ui/pop_uid.h"
#include "startup/Startup.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>

#include <cstdio>
#include <memory>

#include <unistd.h>

int main(int argc, char** argv)
{
    Stop_Children_On_End_Signals();

    // Taken before Qt removes the options it knows from argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const DisplaySituation display = DisplaySituation::read();
    std::unique_ptr<QCoreApplication> app = display.hasDisplay ? std::make_unique<QApplication>(argc, argv)
                                                               : std::make_unique<QCoreApplication>(argc, argv);
    if (display.hasDisplay && !Load_Qt_Japanese(*app))
        std::fprintf(stderr, "R3817: Qt's Japanese translations are missing; standard buttons stay in English\n");

    WindowUi windowUi;
    HeadlessUi textUi;
    QtProcesses processes;
    UnixSession session;
    XdgDesktop desktop(processes);
    CupsPrinters printers(processes);
    Runtime rt;
    rt.ui = display.hasDisplay ? static_cast<Ui*>(&windowUi) : &textUi;
    rt.desktop = &desktop;
    rt.printers = &printers;
    rt.processes = &processes;
    rt.session = &session;
    rt.identifyFromExecutable(Krv_Root());
    Context context;
    rt.folders = &context;
    ScopedRuntime installed(rt);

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

    if (display.hasDisplay) {
        context.Register_User = [&context] {
            pop_uid window(context.identity, context.User_Folder);
            window.Main(QStringLiteral("aaa"));
        };
    }
    const StartupResult result = Main(context, arguments, *input);
    if (result.end == StartupResult::End::OpenWindow && display.hasDisplay) {
        // From here the program lives as long as its main window.
        Form1 window(context);
        QObject::connect(&window, &Form1::closed, app.get(), &QCoreApplication::quit);
        window.Main(result.fileName);
        app->exec();
        return result.exitStatus;
    }
    // Without a display the result's path stands in for the window.
    if (result.end == StartupResult::End::OpenWindow && !result.path.isEmpty())
        std::printf("%s\n", result.path.toUtf8().constData());
    return result.exitStatus;
}
