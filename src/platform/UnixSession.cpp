/*
 * Answers the login name, preferring the password database entry for the effective user and
 * falling back to USER, then LOGNAME.
 */
#include "platform/UnixSession.h"

#include <pwd.h>
#include <unistd.h>

#include <array>

QString UnixSession::loginName()
{
    passwd entry {};
    passwd* found = nullptr;
    std::array<char, 4096> buffer {};
    // An entry with an empty name counts as missing, so the environment is tried instead.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name[0])
        return QString::fromLocal8Bit(found->pw_name);
    for (const char* variable : { "USER", "LOGNAME" }) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return {};
}
