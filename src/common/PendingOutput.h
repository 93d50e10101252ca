#pragma once

#include "common/Steps.h"

#include <QString>

#include <functional>

// A tool's output on its way to its target. The tool writes into a unique
// hidden temporary beside the target (".r3817-<pid>-<random>.part", short
// whatever the target's name, created as openForWriting creates files, so
// that the output has the mode of its place from the start); only a complete, non-empty regular file is
// moved to the target, so a failed or killed run leaves the folder's files as
// they were. An output that is not committed is removed with the object.
class PendingOutput {
public:
    enum class Commit {
        Replace, // over the target, atomically (a write-protected target stays)
        AsNew, // under the first free name of target, "base (2).ext", "base (3).ext", …; nothing is replaced
    };

    // `avoid` names a file the output must never become (with AsNew, that
    // name is passed over as if it were taken).
    explicit PendingOutput(QString target, Commit mode = Commit::Replace, QString avoid = {});
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // The temporary is created readable by its owner only wherever it lies
    // (an output that holds secrets); call before reserve().
    void holdSecrets() { secret_ = true; }
    // The commit leaves the written bytes to the system's write-back instead
    // of waiting until they are on the disk: for an output whose loss in a
    // crash costs nothing that is not kept elsewhere (call before commit()).
    void leaveToWriteBack() { waitForDisk_ = false; }
    // Sweeps the target's folder (sweepPendingOutputs) and creates the
    // temporary, once; later calls answer the first success again.
    Steps::Failure reserve();
    // Where the tool writes; "" before reserve() succeeded.
    const QString& path() const { return path_; }
    const QString& target() const { return target_; }

    // Names another target, in the same folder, for an output whose name
    // depends on what was written (before commit()).
    void retarget(QString target, QString avoid = {});
    // Checks the temporary and moves it to its name. A failure is described
    // with the target's name; the temporary then stays for another try.
    Steps::Failure commit();
    // reserve(), the writer filling path(), then commit(): the first failure,
    // or none.
    Steps::Failure produce(const std::function<Steps::Failure(const QString& path)>& writer);
    // The file the output became; "" until committed.
    const QString& committedPath() const { return committed_; }

private:
    Steps::Failure moveOver();
    Steps::Failure moveAsNew();

    QString target_;
    Commit mode_;
    QString avoid_;
    bool secret_ = false;
    bool waitForDisk_ = true;
    QString path_;
    QString committed_;
};

// Waits until the file's bytes are on the disk (fsync); false, errno telling
// why, when they could not be written.
bool syncToDisk(const QString& path);

// Moves the file `source` to `target`, or, while that is taken, to
// "base (2).ext", "base (3).ext" …, never replacing a file (atomic against
// other processes); `avoid` is passed over as if taken. Answers the path the
// file took, "" (errno telling why) when it could not be moved.
QString Move_As_New(const QString& source, const QString& target, const QString& avoid = {});

// The first of target, "base (2).ext", "base (3).ext" … (as Move_As_New
// numbers them) that names no file and is not `avoid`: the name of an output
// another process is to write. Nothing holds the name until it is written.
QString firstFreeName(const QString& target, const QString& avoid = {});

// Removes from the folder the temporaries of outputs whose process has ended
// (a run that was killed); those of running processes stay.
void sweepPendingOutputs(const QString& folder);
