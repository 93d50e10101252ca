#include "support/RecordingProgram.h"

#include "common/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

constexpr int kRunWaitSeconds = 30;

// The arguments go NUL-separated to a temporary that is renamed into place,
// so that a reader never sees half a record.
const QByteArray kRecording
    = "{ [ $# -eq 0 ] || printf '%s\\0' \"$@\"; } > \"$0.args.part\" && mv \"$0.args.part\" \"$0.args\"\n";

} // namespace

QString Write_Script(const QString& path, const QByteArray& body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile script(path);
    // On any failure the test is marked failed, but the path is still answered; the script is
    // executable by its owner only.
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n" + body) < 0
        || !script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        ADD_FAILURE() << "cannot write the script " << path.toStdString();
    return path;
}

RecordingProgram::RecordingProgram(const QString& path, const QByteArray& then)
    : path_(path)
{
    QFile::remove(record());
    Write_Script(path_, kRecording + then);
}

bool RecordingProgram::ran() const
{
    return QFile::exists(record());
}

QStringList RecordingProgram::arguments() const
{
    QFile file(record());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray recorded = file.readAll();
    QStringList arguments;
    // Each argument ends in a NUL byte, so "a\0\0b\0" gives "a", "" and "b". A run without
    // arguments leaves an empty file and an empty list.
    for (qsizetype start = 0, end = 0; (end = recorded.indexOf('\0', start)) >= 0; start = end + 1)
        arguments << QString::fromUtf8(recorded.sliced(start, end - start));
    return arguments;
}

bool RecordingProgram::waitForRun() const
{
    // Polls in slices for up to 30 seconds, then checks once more so a run in the last slice still
    // counts.
    for (int slices = waitSecSlices(kRunWaitSeconds); slices > 0 && !ran(); --slices)
        waitSlice();
    return ran();
}

QString RecordingProgram::record() const
{
    return path_ + QStringLiteral(".args");
}
