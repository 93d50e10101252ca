/*
 * Reads and writes the user's identity file, a line file whose lines fill the UserIdentity fields
 * in kLines order, and finds the shared root and the login name. Reading goes through
 * readIdentity, which start-up uses for the first 7 lines and the registration window for all 11.
 * Only the groupware password line is unscrambled on reading and scrambled on writing, both with
 * the same settings key.
 */
#include "settings/Identity.h"

#include "common/KrvRoot.h"
#include "common/Paths.h"
#include "common/Scrambler.h"
#include "common/Services.h"
#include "common/WholeFile.h"
#include "platform/Session.h"
#include "settings/LineFile.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

using Field = QString UserIdentity::*;

// The fields in file order, one a line.
constexpr std::array<Field, 11> kLines = {
    &UserIdentity::Kanji_Name,
    &UserIdentity::Login_Name,
    &UserIdentity::User_Id,
    &UserIdentity::Phone,
    &UserIdentity::Fax,
    &UserIdentity::Mail,
    &UserIdentity::Shared_Root,
    &UserIdentity::Krv_Root,
    &UserIdentity::bq_Url,
    &UserIdentity::bq_Id,
    &UserIdentity::bq_Pwd,
};

// Only this field passes through the scrambler; at index 10 it lies beyond start-up's 7 lines.
constexpr Field kScrambledField = &UserIdentity::bq_Pwd;
constexpr qsizetype kStartupLines = 7;
constexpr qsizetype kUserIdLength = 3;
constexpr qsizetype kKanjiNameLength = 20;

// Copies the first `wanted` lines of the identity file, those present, into
// their fields; answers false when there is no file.
bool readIdentity(const Services& services, UserIdentity& identity, const QString& userFolder, qsizetype wanted)
{
    const std::optional<QStringList> read = lineFileRead(services, Identity_Path(userFolder));
    if (!read)
        return false;
    const QStringList& lines = *read;
    const QString key = angoSettingsKey();
    const qsizetype present = std::min(wanted, lines.size());
    for (qsizetype i = 0; i < present; ++i)
        identity.*kLines[i] = kLines[i] == kScrambledField ? Str_UnAngo(lines.at(i), key) : lines.at(i);
    identity.User_Id.truncate(kUserIdLength);
    return true;
}

} // namespace

RootPaths Make_Root_Paths(const Services& services)
{
    const QString root = Krv_Root();
    const QString login = Login_User_Name(services);
    return { root, krvUserFolder(login), root + QStringLiteral("MANAGE/") };
}

QString Login_User_Name(const Services& services)
{
    Session* session = services.session;
    return session ? session->loginName() : QString();
}

QString Identity_Path(const QString& userFolder)
{
    return Path_AddSep(userFolder) + QStringLiteral("krv_uid.dat");
}

QString identityDefaultBqUrl()
{
    return QStringLiteral("http://bq-main/cgi-bin/bq_main.cgi");
}

bool Krv_uid_get(const Services& services, UserIdentity& identity, const QString& userFolder)
{
    for (const Field field : { &UserIdentity::Kanji_Name, &UserIdentity::User_Id, &UserIdentity::Phone,
             &UserIdentity::Fax, &UserIdentity::Mail, &UserIdentity::Shared_Root })
        (identity.*field).clear();
    identity.Login_Name = Login_User_Name(services);

    // A missing file is not an answer here: registration is decided by User_Id alone.
    readIdentity(services, identity, userFolder, kStartupLines);

    if (!services.registersIdentity() && identity.User_Id.isEmpty())
        return false;
    identity.Shared_Root = Path_AddSep(identity.Shared_Root);
    return true;
}

void identityLoad(const Services& services, UserIdentity& identity, const QString& userFolder)
{
    // The Windows form took the login name from a network drive's connection
    // first; there are no network drives here.
    identity.bq_Url = identityDefaultBqUrl();
    identity.bq_Id.clear();
    identity.bq_Pwd.clear();

    readIdentity(services, identity, userFolder, kLines.size());

    // These fallbacks come after the read, so they fill only what neither the file nor the
    // caller's identity gave.
    if (identity.Login_Name.isEmpty())
        identity.Login_Name = Login_User_Name(services);
    if (identity.Shared_Root.isEmpty())
        identity.Shared_Root = Make_Root_Paths(services).root;
}

int identitySave(const Services& services, UserIdentity& identity, const QString& userFolder)
{
    // Cuts the caller's own fields, so after a save they hold what was written.
    identity.User_Id.truncate(kUserIdLength);
    identity.Kanji_Name.truncate(kKanjiNameLength);

    const QString key = angoSettingsKey();
    QString text;
    // Every line, the last too, ends with CR LF, the fields written in kLines order.
    for (const Field field : kLines)
        text += (field == kScrambledField ? Str_Ango(identity.*field, key) : identity.*field) + QStringLiteral("\r\n");
    return fileSaveBUFOwnerOnly(services, text, Identity_Path(userFolder));
}
