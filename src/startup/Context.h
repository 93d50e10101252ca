#pragma once

#include "settings/ConversionSettings.h"
#include "settings/UserIdentity.h"
#include "startup/ConversionJob.h"

#include <QString>

#include <functional>

// The process-wide records, created by start-up and passed by reference.
struct Context {
    ConversionSettings settings;
    ConversionJob job;
    UserIdentity identity;
    QString User_Folder; // <root>/USERS/<login name>/
    QString Settings_Path; // User_Folder + base name + ".ini"
    // Shows the registration window and returns once it is closed; empty
    // where no window can be shown.
    std::function<void()> Register_User;
};
