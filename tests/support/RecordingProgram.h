#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes an executable shell script at `path` (folders made): "#!/bin/sh"
// and then `body`. Answers the path.
QString Write_Script(const QString& path, const QByteArray& body = {});

// A program a test puts in the place of another (Ghostscript, a viewer, the
// mail program, xdg-email): every run records its arguments beside it and
// then runs `then`, shell lines that hand on to the real program
// ("exec /usr/bin/gs \"$@\""), say something or end with a status.
class RecordingProgram {
public:
    explicit RecordingProgram(const QString& path, const QByteArray& then = {});

    const QString& path() const { return path_; }
    // Whether it has run since it was written.
    bool ran() const;
    // The arguments of its latest run exactly as given, empty ones included;
    // none when it has not run.
    QStringList arguments() const;
    // Waits for a run of a program nobody waits for; answers whether it ran.
    bool waitForRun() const;

private:
    QString record() const;

    QString path_;
};
