// The windows module: R3817's windows and the Qt Widgets they run on, loaded
// by the program only when a display is present.

#include "WindowSide.h"

#include "common/ui/AppIcon.h"
#include "common/ui/QtTranslations.h"
#include "common/ui/WindowUi.h"
#include "convert/Ghostscript.h"
#include "convert/ui/Pop_GS.h"
#include "mainwin/ui/Form1.h"
#include "pdfsec/PdfSecFile.h"
#include "pdfsec/ui/Pop_PWD_PDF.h"
#include "pdfsec/ui/Pop_Pdf_concat.h"
#include "platform/ui/SessionDesktop.h"
#include "settings/Context.h"
#include "settings/ui/Form2.h"
#include "settings/ui/Pop_Printer.h"
#include "settings/ui/pop_uid.h"

#include <QApplication>

#include <cstdio>

namespace {

// The text start-up gives the registration window; any text that is not
// empty opens it.
const QString kRegistrationOpen = QStringLiteral("aaa");

// What the settings window leads to outside its own subsystem.
SettingsWindows settingsWindows(Context& context)
{
    SettingsWindows windows;
    const Services& services = context.services;
    windows.ghostscriptFound = [&services] {
        QString found;
        return Gs_Find(services, found) == 1;
    };
    windows.ghostscriptSetup = [&services] {
        Pop_GS window(services);
        window.Main();
    };
    windows.choosePrinter = [&services](const QString& current) {
        Pop_Printer window(services);
        return window.Main(current);
    };
    windows.pdfSecuritySettings = [&context] { return pdfSecurityAsk(context, true); };
    windows.pdfSecurityTool = [&context] {
        Pop_Pdf_concat window(context);
        window.Main();
    };
    windows.readPdfSecurity = [&context] { pdfSecurityReadOnce(context); };
    windows.savePdfSecurity = [&context] { return Pdf_Security_Save(context); };
    return windows;
}

class Windows : public WindowSide {
public:
    Windows(int& argc, char** argv, Processes& processes)
        : app_(argc, argv)
        , desktop_(processes)
    {
        app_.setWindowIcon(appIcon());
        // The installed desktop entry, by which the desktop knows the windows.
        QGuiApplication::setDesktopFileName(QStringLiteral("r3817"));
        if (!loadQtJapanese(app_))
            std::fprintf(stderr, "R3817: Qt's Japanese translations are missing; standard buttons stay in English\n");
    }

    Ui& ui() override { return ui_; }
    Desktop& desktop() override { return desktop_; }
    void attach(const Services& services) override { ui_.attach(services); }

    void registerUser(Context& context) override
    {
        pop_uid window(context.services, context.identity, context.User_Folder);
        window.Main(kRegistrationOpen);
    }

    void showSettings(Context& context) override
    {
        // The settings window saves the PDF security values too: they are
        // read first, so that the installation's file keeps them.
        attachPdfSecurityWindow(context);
        Pdf_Security_Read(context);
        Form2 window(context, settingsWindows(context));
        window.Main();
    }

    void showMainWindow(Context& context, const QString& fileName) override
    {
        // From here the program lives as long as its main window.
        attachPdfSecurityWindow(context);
        Form1 window(context);
        window.setSettingsWindows(settingsWindows(context));
        QObject::connect(&window, &Form1::closed, &app_, &QCoreApplication::quit);
        window.Main(fileName);
        app_.exec();
    }

private:
    static void attachPdfSecurityWindow(Context& context)
    {
        context.editPdfSecurity = [&context](PdfSecurityEdit& values) {
            Pop_PWD_PDF window(context);
            return window.Main(values);
        };
    }

    QApplication app_;
    WindowUi ui_;
    SessionDesktop desktop_;
};

} // namespace

extern "C" WindowSide* r3817_open_windows(int& argc, char** argv, Processes& processes)
{
    return new Windows(argc, argv, processes);
}
