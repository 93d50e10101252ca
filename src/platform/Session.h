#pragma once

#include <QString>

// Facts of the session the program runs in.
class Session {
public:
    virtual ~Session() = default;

    // The login name of this process's user, "" when unknown.
    virtual QString loginName() = 0;
};
