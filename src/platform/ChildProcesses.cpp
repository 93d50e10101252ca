#include "platform/ChildProcesses.h"

#include <QProcess>

#include <atomic>
#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A signal handler reads this registry, so it holds plain lock-free slots
// (0: free) rather than a container that allocates.
constexpr int kSlots = 64;
std::atomic<pid_t> watchedPids[kSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free);

void stopChildrenAndEnd(int signalNumber)
{
    for (const std::atomic<pid_t>& slot : watchedPids) {
        const pid_t pid = slot.load();
        if (pid > 0)
            kill(pid, SIGTERM);
    }
    // SA_RESETHAND has put the default action back; the signal raised again
    // is delivered with it as soon as this handler returns.
    raise(signalNumber);
}

} // namespace

void tieToProgram(QProcess& process, bool ownGroup)
{
    // QProcess starts a child as vfork does (clone with CLONE_VM and
    // CLONE_VFORK): the program's pages are shared, not copied, until the
    // child runs its program. The modifier runs in that child before exec,
    // on the program's memory: it only makes system calls.
    const pid_t program = getpid();
    process.setChildProcessModifier([program, ownGroup] {
        if (ownGroup)
            setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program may have ended before the line above took effect.
        if (getppid() != program)
            _exit(127);
    });
}

WatchedChild::WatchedChild(qint64 pid)
{
    if (pid <= 0)
        return;
    // With every slot taken the child is still tied to the program.
    for (int slot = 0; slot < kSlots; ++slot) {
        pid_t free = 0;
        if (watchedPids[slot].compare_exchange_strong(free, static_cast<pid_t>(pid))) {
            slot_ = slot;
            return;
        }
    }
}

WatchedChild::~WatchedChild()
{
    if (slot_ >= 0)
        watchedPids[slot_].store(0);
}

void stopChildrenOnEndSignals()
{
    struct sigaction action = {};
    action.sa_handler = stopChildrenAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    const int endSignals[] = { SIGTERM, SIGINT, SIGHUP };
    // One end signal at a time: the others wait while the children are stopped.
    for (int signalNumber : endSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : endSignals)
        sigaction(signalNumber, &action, nullptr);
}
