#pragma once

#include <QString>

#include <functional>

// The windows and checks the settings window leads to that live outside the
// settings subsystem, handed in by whoever opens it. An empty member is a
// window not available in this program: its caller says so and changes nothing.
struct SettingsWindows {
    // Whether Ghostscript is found (the check start-up makes).
    std::function<bool()> ghostscriptFound;
    // The Ghostscript setup window; returns once it is closed.
    std::function<void()> ghostscriptSetup;
    // The printer chooser, starting at the given queue; answers the chosen
    // queue, "" when none was chosen.
    std::function<QString(const QString& current)> choosePrinter;
    // The PDF security settings window; answers true when the user confirmed
    // new settings, whose data is then saved.
    std::function<bool()> pdfSecuritySettings;
    // The PDF security tool window.
    std::function<void()> pdfSecurityTool;
    // Puts the PDF security data in force (with the PDF tool's path) into the
    // context, unless the process holds it already.
    std::function<void()> readPdfSecurity;
    // Saves the PDF security data; answers 0 or an error number.
    std::function<int()> savePdfSecurity;
};
