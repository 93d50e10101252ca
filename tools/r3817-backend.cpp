// r3817: the CUPS backend of the R3817 output printer.
//
// The queue's device URI is "r3817:" followed by the absolute path of the
// R3817 program, e.g. r3817:/usr/local/bin/R3817. For each job the backend
// becomes the job's user and runs that program with the job (PostScript, or
// PDF as the scheduler's pdftopdf left it) on standard input: through the
// user's session agent when one listens, so that the program's window appears
// in the user's session, else directly and without a display. It returns once
// the job's result is complete: without a display when the program has ended;
// through the agent as soon as the program reports its status, before its
// window opens, so that an open window holds no job, the user's or anyone's.
// Jobs thus end one after another, and the queue's count of active jobs tells
// R3817 how many jobs of one document are still to come. R3817 learns which
// job of which queue it converts from the environment variables R3817_QUEUE
// and R3817_JOB_ID (the scheduler names the queue in PRINTER, which a user's
// shell may set too, so it is not passed on as such), and the job's title
// from R3817_JOB_TITLE: it names a PDF that has no title of its own.
//
// A cancelled job (SIGTERM from the scheduler) stops R3817 on both roads:
// without a display the backend passes the signal on; through the agent it
// ends, and the agent, seeing the connection hang up, stops R3817.
//
// A converted job is completed. A job that could not be converted for a
// reason that passes (R3817's exit statuses NotRegistered and TryAgain) is
// held with the reason as its state message, to be released once the cause
// is gone; a job that can never convert is cancelled.
//
// Installed as /usr/lib/cups/backend/r3817, owner root, mode 0700: CUPS runs
// such a backend as root, which it needs to become the job's user. The user
// is named by the job, so it is checked before anything runs for it, and so
// is the queue: the job runs in the name the scheduler gives it, which only
// an operation policy that authenticates the submitter makes true.
//
// The job passes straight through (standard input or the job file); the
// backend writes no temporary files.

#include "backend/BackendJob.h"
#include "backend/SessionAgent.h"
#include "backend/SubmitterPolicy.h"
#include "common/ExitCodes.h"
#include "platform/AgentProtocol.h"

#include <cups/backend.h>
#include <cups/cups.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kScheme[] = "r3817:";
constexpr char kSafePath[] = "PATH=/usr/local/bin:/usr/bin:/bin";
// The program run without a display. A cancelled job (SIGTERM) ends it, and
// the backend ends once it has; otherwise the backend ends at once, which
// closes the connection to the session agent (its sign to stop R3817).
volatile sig_atomic_t runningChild = 0;

void endOnTermination(int)
{
    if (runningChild > 0)
        kill(static_cast<pid_t>(runningChild), SIGTERM);
    else
        _exit(CUPS_BACKEND_CANCEL);
}

// A number of /etc/login.defs, `fallback` when the file or the key is missing.
long loginDefsNumber(const char* key, long fallback)
{
    FILE* file = std::fopen("/etc/login.defs", "re");
    if (!file)
        return fallback;
    long value = fallback;
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        char name[64];
        long number = 0;
        if (std::sscanf(line, " %63s %ld", name, &number) == 2 && std::strcmp(name, key) == 0)
            value = number;
    }
    std::fclose(file);
    return value;
}

// The program named by the device URI: an absolute path to a regular file.
std::optional<std::string> programFromDeviceUri(const char* uri)
{
    const size_t schemeLength = sizeof kScheme - 1;
    std::string program;
    if (uri && std::strncmp(uri, kScheme, schemeLength) == 0)
        program = uri + schemeLength;
    struct stat info { };
    if (program.empty() || program.front() != '/' || stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "ERROR: The device URI \"%s\" does not name the R3817 program (r3817:/absolute/path).\n",
            printable(uri ? uri : "").c_str());
        return std::nullopt;
    }
    return program;
}

// The job's user: an existing local account with a home folder, neither root
// nor a system account.
std::optional<JobUser> lookUpJobUser(const std::string& name)
{
    const passwd* entry = name.empty() ? nullptr : getpwnam(name.c_str());
    if (!entry) {
        std::fprintf(stderr, "ERROR: The job's user \"%s\" is no local account.\n", printable(name).c_str());
        return std::nullopt;
    }
    const long firstUid = loginDefsNumber("UID_MIN", 1000);
    const long lastUid = loginDefsNumber("UID_MAX", 60000);
    if (entry->pw_uid == 0 || entry->pw_uid < firstUid || entry->pw_uid > lastUid) {
        std::fprintf(stderr, "ERROR: The job's user \"%s\" is root or a system account.\n", printable(name).c_str());
        return std::nullopt;
    }
    struct stat home { };
    if (!entry->pw_dir || entry->pw_dir[0] != '/' || stat(entry->pw_dir, &home) != 0 || !S_ISDIR(home.st_mode)) {
        std::fprintf(stderr, "ERROR: The job's user \"%s\" has no home folder.\n", printable(name).c_str());
        return std::nullopt;
    }
    return JobUser { entry->pw_name, entry->pw_uid, entry->pw_gid, entry->pw_dir };
}

QueuedJob queuedJob(const char* id, const char* title)
{
    const char* queue = std::getenv("PRINTER");
    if (!validJobId(id) || !queue || !validQueueName(queue)) {
        std::fputs("DEBUG: The scheduler named no valid job id and queue; R3817 joins no jobs.\n", stderr);
        return { {}, {}, cleanJobTitle(title) };
    }
    return { id, queue, cleanJobTitle(title) };
}

// Makes the job file (the seventh argument) standard input; it is opened
// while the backend may still read the spool.
bool takeJobFile(const char* path)
{
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0 || dup2(file, STDIN_FILENO) < 0) {
        std::fprintf(stderr, "ERROR: Unable to open the job file: %s\n", std::strerror(errno));
        if (file >= 0)
            close(file);
        return false;
    }
    close(file);
    return true;
}

// Gives up root for good: supplementary groups, group, then user. Run by
// the job's user itself (not by CUPS), there is nothing to give up.
bool becomeUser(const JobUser& user)
{
    if (geteuid() != 0) {
        if (getuid() == user.uid && geteuid() == user.uid)
            return true;
        std::fputs("ERROR: The backend does not run as root; install it with mode 0700, owner root.\n", stderr);
        return false;
    }
    if (initgroups(user.name.c_str(), user.gid) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) {
        std::fprintf(stderr, "ERROR: Unable to become the job's user: %s\n", std::strerror(errno));
        return false;
    }
    if (setuid(0) == 0 || getuid() != user.uid || geteuid() != user.uid || getgid() != user.gid
        || getegid() != user.gid) {
        std::fputs("ERROR: Root privileges were not given up.\n", stderr);
        return false;
    }
    return true;
}

// Where a program run without a display finds its status channel: past the
// scheduler's back and side channels (3, 4), which are not the program's.
constexpr int kChildStatusFd = 5;

// Splits what comes from a descriptor into lines, each handed to `take`
// without its end; a line longer than `limit` is handed on in parts.
class LineSplitter {
public:
    LineSplitter(size_t limit, void (*take)(const std::string& line, int& pagesDone))
        : limit_(limit)
        , take_(take)
    {
    }
    // Reads what is there; false once the descriptor has ended.
    bool readFrom(int fd, int& pagesDone)
    {
        char buffer[4096];
        ssize_t got = read(fd, buffer, sizeof buffer);
        while (got < 0 && errno == EINTR)
            got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            if (!line_.empty())
                take_(line_, pagesDone);
            line_.clear();
            return false;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n' || line_.size() == limit_) {
                take_(line_, pagesDone);
                line_.clear();
            }
            if (buffer[i] != '\n')
                line_ += buffer[i];
        }
        return true;
    }

private:
    size_t limit_;
    void (*take_)(const std::string&, int&);
    std::string line_;
};

// Each line of the program's output as a DEBUG: line for the error log, and
// the progress it reports on `status` as PAGE: and INFO: lines, until the
// program's output ends.
void relayWhileRunning(int output, int status)
{
    int pagesDone = 0;
    LineSplitter messages(1000,
        [](const std::string& line, int&) { std::fprintf(stderr, "DEBUG: R3817: %s\n", printable(line).c_str()); });
    LineSplitter progress(kStatusLineLimit, [](const std::string& line, int& done) {
        if (const std::optional<int> pages = pagesLineCount(line))
            reportPages(done, *pages);
    });
    bool statusOpen = status >= 0;
    for (;;) {
        pollfd watched[] = { { output, POLLIN, 0 }, { statusOpen ? status : -1, POLLIN, 0 } };
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[1].revents != 0)
            statusOpen = progress.readFrom(status, pagesDone);
        if (watched[0].revents != 0 && !messages.readFrom(output, pagesDone))
            break;
    }
    // What the program told last is there by now; a channel some other
    // process still holds is not waited for.
    for (pollfd left { status, POLLIN, 0 }; statusOpen && poll(&left, 1, 0) > 0;)
        statusOpen = progress.readFrom(status, pagesDone);
}

// Runs the program without a display, in a clean environment of the user's,
// with the job on its standard input, and waits for it. Answers false when
// it could not be started.
bool runWithoutDisplay(const std::string& program, const JobUser& user, const QueuedJob& job, int& status)
{
    const char* lang = std::getenv("LANG");
    std::vector<std::string> environment = { "HOME=" + user.home, "USER=" + user.name, "LOGNAME=" + user.name,
        kSafePath, std::string("LANG=") + (lang && *lang ? lang : "C.UTF-8") };
    if (!job.id.empty()) {
        environment.push_back(std::string(kQueueVariable) + '=' + job.queue);
        environment.push_back(std::string(kJobIdVariable) + '=' + job.id);
    }
    if (!job.title.empty())
        environment.push_back(std::string(kJobTitleVariable) + '=' + job.title);
    // The program reports its progress here, as it does to the session agent;
    // without the channel the job converts all the same.
    int statusPair[2] = { -1, -1 };
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, statusPair) == 0) {
        environment.push_back(std::string(kStatusFdVariable) + "=" + std::to_string(kChildStatusFd));
        environment.push_back(std::string(kStatusPagesVariable) + "=1");
    }
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string programArgument = program;
    char* argv[] = { programArgument.data(), nullptr };

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "ERROR: Unable to create a pipe: %s\n", std::strerror(errno));
        for (const int fd : statusPair) {
            if (fd >= 0)
                close(fd);
        }
        return false;
    }
    // A cancellation that comes while the child is being started waits until
    // there is a child to pass it on to.
    sigset_t termination;
    sigset_t previousMask;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigprocmask(SIG_BLOCK, &termination, &previousMask);
    const pid_t child = fork();
    if (child < 0) {
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        std::fprintf(stderr, "ERROR: Unable to start R3817: %s\n", std::strerror(errno));
        for (const int fd : { output[0], output[1], statusPair[0], statusPair[1] }) {
            if (fd >= 0)
                close(fd);
        }
        return false;
    }
    if (child == 0) {
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        if (statusPair[1] == kChildStatusFd)
            fcntl(kChildStatusFd, F_SETFD, 0);
        else if (statusPair[1] >= 0)
            dup2(statusPair[1], kChildStatusFd);
        close_range(3, kChildStatusFd - 1, 0);
        close_range(statusPair[1] >= 0 ? kChildStatusFd + 1 : kChildStatusFd, ~0U, 0);
        execve(program.c_str(), argv, envp.data());
        static const char failed[] = "cannot be started\n";
        [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, failed, sizeof failed - 1);
        _exit(127);
    }
    runningChild = child;
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    close(output[1]);
    if (statusPair[1] >= 0)
        close(statusPair[1]);
    relayWhileRunning(output[0], statusPair[0]);
    close(output[0]);
    if (statusPair[0] >= 0)
        close(statusPair[0]);

    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) { }
    runningChild = 0;
    status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : kNoExitStatus;
    return true;
}

// A job that could not be converted for a reason that passes (the user is
// not registered yet; no space, an output folder that cannot be written,
// Ghostscript missing) is kept: CUPS holds it until it is released. The
// scheduler keeps the last message line as the job's state message, which
// the user sees (lpstat -l, the print dialog), so the reason comes last.
int holdForLater(const QueuedJob& job, int status)
{
    const std::string release
        = job.id.empty() ? std::string("lp -i <ジョブ> -H resume") : "lp -i " + job.queue + '-' + job.id + " -H resume";
    if (status == ExitCode::NotRegistered)
        std::fprintf(stderr,
            "ERROR: R3817: ユーザーIDが登録されていません。R3817 を起動して登録してから、"
            "ジョブを再開してください（%s）。 The user is not registered for R3817; the job is held.\n",
            release.c_str());
    else
        std::fprintf(stderr,
            "ERROR: R3817: 今は変換できません（空き容量、出力フォルダ、Ghostscript。詳細は R3817.ERR）。"
            "原因を取り除いてから、ジョブを再開してください（%s）。 R3817 cannot convert the job now; it is held.\n",
            release.c_str());
    return CUPS_BACKEND_HOLD;
}

int runJob(const std::string& program, const JobUser& user, const QueuedJob& job)
{
    int status = kNoExitStatus;
    const int agent = connectToAgent(user);
    Handoff handoff = Handoff::NotTaken;
    if (agent >= 0) {
        handoff = runInSession(agent, program, job, status);
        close(agent);
    }
    if (handoff == Handoff::Lost)
        return CUPS_BACKEND_CANCEL;
    if (handoff == Handoff::NotTaken) {
        std::fputs("INFO: Converting the job without a display\n", stderr);
        if (!runWithoutDisplay(program, user, job, status))
            return CUPS_BACKEND_FAILED;
    }
    if (status == ExitCode::Success) {
        std::fputs("INFO: Converted\n", stderr);
        return CUPS_BACKEND_OK;
    }
    if (status == ExitCode::NotRegistered || status == ExitCode::TryAgain)
        return holdForLater(job, status);
    // A job that can never convert (a broken document) is this job's failure,
    // not the printer's: the job is dropped and the queue goes on.
    // CUPS_BACKEND_FAILED would, under the default error policy, stop the
    // queue for every later job of every user. R3817's error log in the
    // user's output folder holds the details.
    if (status == kNoExitStatus)
        std::fputs("ERROR: R3817 did not end normally; the job is cancelled.\n", stderr);
    else
        std::fprintf(stderr, "ERROR: R3817 ended with status %d; the job is cancelled.\n", status);
    return CUPS_BACKEND_CANCEL;
}

} // namespace

int main(int argc, char* argv[])
{
    setbuf(stderr, nullptr);

    if (argc == 1) {
        std::puts("direct r3817 \"Unknown\" \"R3817 output printer\"");
        return CUPS_BACKEND_OK;
    }
    // R3817 names its result from the job's own title (PostScript's %%Title:
    // comment, which CUPS's filters write from the job title; a PDF's
    // document title) and takes the job title only where the job has none.
    // The options stay unused. Copies are not the converter's business: one
    // job gives one result.
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return CUPS_BACKEND_FAILED;
    }

    struct sigaction termination { };
    termination.sa_handler = endOnTermination;
    sigemptyset(&termination.sa_mask);
    sigaction(SIGTERM, &termination, nullptr);

    const std::optional<std::string> program = programFromDeviceUri(std::getenv("DEVICE_URI"));
    if (!program)
        return CUPS_BACKEND_FAILED;
    const std::optional<JobUser> user = lookUpJobUser(argv[2]);
    if (!user)
        return CUPS_BACKEND_CANCEL;
    if (!queueAuthenticatesSubmitter(argv[1]))
        return CUPS_BACKEND_HOLD;
    if (argc == 7 && !takeJobFile(argv[6]))
        return CUPS_BACKEND_FAILED;
    if (!becomeUser(*user))
        return CUPS_BACKEND_FAILED;
    if (chdir(user->home.c_str()) != 0) {
        std::fprintf(
            stderr, "ERROR: Unable to enter the home folder of \"%s\": %s\n", user->name.c_str(), std::strerror(errno));
        return CUPS_BACKEND_CANCEL;
    }
    if (access(program->c_str(), X_OK) != 0) {
        std::fprintf(stderr, "ERROR: The job's user cannot run %s.\n", program->c_str());
        return CUPS_BACKEND_FAILED;
    }
    return runJob(*program, *user, queuedJob(argv[1], argv[3]));
}
