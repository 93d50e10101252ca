/*
 * Records each variable's state the first time set or unset touches it, in a map keyed by name;
 * the destructor puts every recorded variable back as it was before this object first changed it.
 */
#pragma once

#include <QByteArray>

#include <map>

// Sets environment variables for the life of this object and restores their
// former values (or their absence) afterwards.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    ~ScopedEnv()
    {
        for (const auto& [name, old] : saved_) {
            if (old.wasSet)
                qputenv(name.constData(), old.value);
            else
                qunsetenv(name.constData());
        }
    }

    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }

    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }

private:
    struct Old {
        bool wasSet;
        QByteArray value;
    };

    void remember(const char* name)
    {
        // try_emplace leaves an existing entry alone, so setting the same name twice still
        // restores the value from before the first change.
        saved_.try_emplace(QByteArray(name), Old { qEnvironmentVariableIsSet(name), qgetenv(name) });
    }

    std::map<QByteArray, Old> saved_;
};
