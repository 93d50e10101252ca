#pragma once

#include "settings/UserIdentity.h"

#include <QString>

struct Services;

// The shared folder tree and the user's identity file: krv_uid.dat in the
// user folder, 11 lines in code page 932, each ended by CR LF, the groupware
// password (line 11) scrambled with the settings key. The file is readable by
// its owner only.

struct RootPaths {
    QString root; // $KRV_ROOT or $HOME/KRV/, ending with "/"
    QString User_Folder; // root + "USERS/" + login name (or "ZZZ") + "/"
    QString manageFolder; // root + "MANAGE/"
};

RootPaths Make_Root_Paths(const Services& services);
// The login name of this process's user, "" when unknown.
QString Login_User_Name(const Services& services);
// Path of the identity file in the user folder.
QString Identity_Path(const QString& userFolder);

// Start-up's reading: lines 1 to 7 over emptied fields (Login_Name defaults
// to the login name; lines 8 to 11 are left alone). Answers true when the
// user is registered (an ID is recorded, or the program is the registration
// program "U3310"); Shared_Root then ends with "/" unless empty. False: start-up
// must ask for a registration.
bool Krv_uid_get(const Services& services, UserIdentity& identity, const QString& userFolder);
// The registration window's reading: all 11 lines over the current fields,
// with the window's defaults (a fresh BQ address and account, the login name,
// the root as shared root).
void identityLoad(const Services& services, UserIdentity& identity, const QString& userFolder);
// Cuts User_Id to 3 and Kanji_Name to 20 characters, then writes the
// identity file anew; answers 0 or an error number.
int identitySave(const Services& services, UserIdentity& identity, const QString& userFolder);

// The default bq_Url of the registration window (another host than the
// settings file's default).
QString identityDefaultBqUrl();
