#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The settings of the whole installation, which the administrator keeps in
// <sysconfdir>/r3817/r3817.conf: one KEY=value a line; blank lines and lines
// starting with "#" are skipped, a line may end in CR LF. A variable of the
// same name in the environment overrides the file (Krv_Root, Gs_Time_Limit).
struct SystemConfig {
    QString krvRoot; // KRV_ROOT: an absolute path; "" when not set
    int gsTimeLimit = 0; // KRV_GS_TIME_LIMIT: seconds; 0 when not set
    // What was left unused and why, one text each: a line that is not
    // KEY=value, an unknown key, a value that does not pass its check, or the
    // whole file when it is no text or cannot be read.
    QStringList problems;
};

SystemConfig systemConfigParse(const QByteArray& text);
// The file at `path`; a missing file sets nothing and is no problem.
SystemConfig systemConfigRead(const QString& path);

// The installation's file: <sysconfdir>/r3817/r3817.conf, or for a program of
// the build tree etc/r3817/r3817.conf in its build folder.
QString systemConfigPath();
// The installation's file, read once per process; its problems are written
// to standard error then, where the administrator finds them (for a print job
// the printing system's log). Nothing here stops a conversion.
const SystemConfig& systemConfig();

// `text` as seconds when it is a positive whole number of at most nine
// digits, else 0.
int positiveSeconds(const QString& text);
