#pragma once

#include "common/Services.h"
#include "settings/Identity.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QString>

// An output printer that does not exist: the multi-job rule then never
// counts the machine's own queues.
inline const QString kNoSuchQueue = QStringLiteral("r3817-test-no-such-queue");

// Records the user ID `id` in `userFolder`: an identity and no settings
// file. Answers whether it was written.
inline bool registerTestId(const QString& userFolder, const QString& id = QStringLiteral("T01"))
{
    const Services services {};
    UserIdentity identity;
    identity.User_Id = id;
    return identitySave(services, identity, userFolder) == 0;
}

// Registers a user in `userFolder` (an identity with an ID) and gives it a
// settings file whose output printer is `printer`. Answers whether both
// files were written.
inline bool registerTestUser(const QString& userFolder, const QString& printer)
{
    if (!registerTestId(userFolder))
        return false;
    const Services services {};
    ConversionSettings settings;
    settings.Printer = printer;
    const QString settingsPath = userFolder + QStringLiteral("R3817.ini");
    Save_Settings(services, settings, settingsPath);
    return QFile::exists(settingsPath);
}
