/*
 * Forks a child that makes its own mount namespace, covers the usual gs executables with
 * /dev/null, narrows PATH and exits with the body's result. The parent waits and turns the child's
 * ending into an optional.
 */
#include "support/WithoutGhostscript.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child exits with this code when it cannot make the namespace; the parent reports that as no
// answer.
constexpr int kNoNamespace = 125;

bool hideGhostscript()
{
    // Making every mount private first keeps the bind mounts below from spreading to the parent's
    // namespace.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    for (const char* gs : { "/usr/bin/gs", "/usr/local/bin/gs" }) {
        if (QFileInfo::exists(QString::fromLatin1(gs)) && ::mount("/dev/null", gs, nullptr, MS_BIND, nullptr) != 0)
            return false;
    }
    return true;
}

} // namespace

std::optional<int> runWithoutGhostscript(const std::function<int()>& body, const QString& emptyFolder)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (!hideGhostscript())
            ::_exit(kNoNamespace);
        ::setenv("PATH", QFile::encodeName(emptyFolder).constData(), 1);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == kNoNamespace)
        return std::nullopt;
    return WEXITSTATUS(status);
}
