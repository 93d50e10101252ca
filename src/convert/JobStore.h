#pragma once

#include "common/Steps.h"
#include "settings/ConversionSettings.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

class PendingOutput;
struct PsJobStart;
struct Services;

// Storing a print job in the output folder before it is converted, and
// keeping a job that cannot be converted now.

// The job is stored in blocks of this size, so that a job of any size passes
// without being held in memory, in few system calls.
inline constexpr qint64 kPsJobCopyBlock = qint64(1) << 20;

// Stores a PostScript job under `path` and converts it into `target`; an
// empty path or target is named from its "%%Title:" comment. The job is
// stored as a new file, never as the target, so that no file of the folder is
// replaced and the result cannot overwrite the job. Answers 0 and sets `path`
// to the name used, or the number of a write failure after reporting it; a
// job that could not be stored for a cause that can pass (jobCanPass) is
// kept by its print queue, else in the user folder (keepPrintJob), `kept`
// naming where.
int storePsJob(const Services& services, QIODevice& input, const PsJobStart& start, const ConversionSettings& settings,
    QString& path, QString& target, QString& kept);
// Stores a PDF job under its own ending (a path asked for takes that ending
// instead of its own). A PDF holds its title in its document information, at
// its end: it is named once stored, from that title, else from `jobTitle`.
// Answers as storePsJob.
int storePdfJob(const Services& services, QIODevice& input, const QByteArray& firstBlock,
    const ConversionSettings& settings, const QString& jobTitle, QString& path, QString& target, QString& kept);
// A PostScript result: a whole copy of the stored job. Answers 0 or the
// number of the failure (reported).
int copyStoredJob(const Services& services, const QString& psPath, PendingOutput& result);

// Writes `firstBlock` and then the rest of `input` into `path`, in large
// direct reads and writes through one block of memory whatever the job's
// size. A read error ends the job where it stopped. The file reaches the disk
// as its output's commit says (PendingOutput). After a failed write,
// `unwritten` receives the bytes read that did not reach the file.
Steps::Failure psJobWrite(
    QIODevice& input, const QByteArray& firstBlock, const QString& path, QByteArray* unwritten = nullptr);

// Keeps a print job that cannot be converted now as a file of its own in
// `folder`, "<base name>-<date>-<time>-<pid>.PS" (a PDF job ending
// ".job.pdf"), never replacing a file: the file `begun` (what was stored of
// the job so far, "" for none), then `unwritten`, then the rest of `input`.
// Answers its path, "" when there was no job or it could not be kept.
QString keepPrintJob(const Services& services, QIODevice& input, const QString& folder, const QString& begun = {},
    const QByteArray& unwritten = {});
