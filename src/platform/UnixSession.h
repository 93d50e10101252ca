#pragma once

#include "platform/Session.h"

// The session facts from the password database and the environment.
class UnixSession : public Session {
public:
    // The password database's name for the effective user, else $USER or
    // $LOGNAME.
    QString loginName() override;
};
