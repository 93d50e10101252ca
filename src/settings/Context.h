#pragma once

#include "common/Services.h"
#include "common/UserFolders.h"
#include "settings/ConversionJob.h"
#include "settings/ConversionSettings.h"
#include "settings/PdfSecuritySettings.h"
#include "settings/UserIdentity.h"

#include <QString>

#include <functional>

// The process-wide records, created by start-up and passed by reference,
// with the program's services. The folders are kept here only: the error log
// and the window places read them through the UserFolders port.
struct Context : UserFolders {
    explicit Context(const Services& services)
        : services(services)
    {
    }

    const Services& services;
    ConversionSettings settings;
    ConversionJob job;
    PdfSecuritySettings pdfSecurity;
    bool pdfSecurityRead = false; // the PDF security file has been read into pdfSecurity
    UserIdentity identity;
    QString User_Folder; // <root>/USERS/<login name>/
    QString Settings_Path; // User_Folder + base name + ".ini"
    // Shows the registration window and returns once it is closed; empty
    // where no window can be shown.
    std::function<void()> Register_User;
    // Shows the settings window and returns once it is closed; empty where
    // no window can be shown.
    std::function<void()> Open_Settings;
    // Shows the PDF security window on the values and returns once the user
    // has left it: true when the user confirmed, the values then being the
    // confirmed ones. Empty where no window can be shown.
    std::function<bool(PdfSecurityEdit& values)> editPdfSecurity;

    QString userFolder() const override { return User_Folder; }
    QString outputFolder() const override { return settings.Output_Folder; }
};
