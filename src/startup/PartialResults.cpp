/*
 * Keeps the record of a print that arrives in several parts, as a counter file in the output
 * folder, and joins or sets aside the numbered parts. count reads only the leading number, load
 * reads a whole ParkedPrint from the same lines, and the two save overloads write either the
 * number alone or the full record. joinParts merges parts into a target. keepOrphanedParts renames
 * leftover parts using the names load recovered, then removes the counter.
 */
#include "startup/PartialResults.h"

#include "common/ErrorReport.h"
#include "common/FileCopy.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Steps.h"
#include "common/WholeFile.h"
#include "convert/FaxPages.h"
#include "convert/ResultCheck.h"
#include "convert/TiffPdf.h"

#include <QFileInfo>

namespace {

// The lines of "mp.cnt" after the number.
enum CounterLine { kQueueLine = 1, kNextJobLine, kExtensionLine, kFirstNameLine };

} // namespace

// The owner alone picks the file: the dispatch uses "MULTI.CNT", the print-job processes "mp.cnt".
PartialCounter::PartialCounter(const Services& services, const QString& outputFolder, Owner owner)
    : services_(services)
    , path_(Path_AddSep(outputFolder)
          + (owner == Owner::Dispatch ? QStringLiteral("MULTI.CNT") : QStringLiteral("mp.cnt")))
{
}

int PartialCounter::count() const
{
    QString text;
    FileLoad_Buf(services_, path_, text);
    text = text.trimmed();
    // At most nine digits are taken, so toInt cannot overflow an int; "12\r\nQ" gives 12, and a
    // missing or empty file gives 0.
    qsizetype digits = 0;
    while (digits < text.size() && digits < 9 && text.at(digits) >= u'0' && text.at(digits) <= u'9')
        ++digits;
    return text.left(digits).toInt();
}

int joinParts(const Services& services, const QStringList& parts, const QString& target, bool pdf)
{
    // A single PDF needs no join, so it is copied.
    if (pdf && parts.size() == 1)
        return File_cpy2(services, parts.front(), target);
    PendingOutput output(target);
    if (pdf)
        return pdfJoin(services, parts, output);
    Steps steps(services, QStringLiteral("Fax_Join : ") + target);
    steps.runDescribed([&] {
        return output.produce([&](const QString& path) {
            const Steps::Failure joined = faxJoin(parts, path);
            // A failed fax join is returned as it is; otherwise the joined file must also pass the
            // TIFF check.
            return joined.number != 0 ? joined : resultCheck(path, ResultKind::Tiff);
        });
    });
    return steps.error();
}

ParkedPrint PartialCounter::load() const
{
    ParkedPrint print;
    print.parts = count();
    QStringList lines;
    int lineCount = 0;
    // With no parts, or lines that cannot be read, only the number is filled in.
    if (print.parts <= 0 || FileLoad_Line(services_, path_, lines, lineCount) != 0)
        return print;
    print.queue = lines.value(kQueueLine);
    print.nextJob = lines.value(kNextJobLine).toInt();
    print.extension = lines.value(kExtensionLine);
    // For the lines "2", "Q", "17", "PDF", "a.pdf", "b.pdf" this gives 2 parts, queue Q, next job
    // 17 and the names a.pdf and b.pdf.
    print.partNames = lines.mid(kFirstNameLine);
    return print;
}

int PartialCounter::save(int count) const
{
    return FileSave_BUF(services_, QString::number(count), path_);
}

int PartialCounter::save(const ParkedPrint& print) const
{
    const QStringList lines
        = QStringList { QString::number(print.parts), print.queue, QString::number(print.nextJob), print.extension }
        + print.partNames;
    // The lines are joined with CRLF so that load can read them back line by line.
    return FileSave_BUF(services_, lines.join(QStringLiteral("\r\n")), path_);
}

void PartialCounter::remove() const
{
    File_del(services_, path_);
}

QString parkedPartPath(const QString& folder, int k, const QString& extension)
{
    return folder + QString::number(k) + u'.' + extension;
}

void keepOrphanedParts(const Services& services, const ParkedPrint& print, const QString& folder,
    const PartialCounter& counter, KeptBecause why)
{
    const QString unfinished = why == KeptBecause::JoinFailed ? QStringLiteral("結合できなかった印刷の一部です")
        : print.queue.isEmpty() ? QStringLiteral("最後まで届かなかった印刷の一部です")
                                : QStringLiteral("最後まで届かなかった印刷 (%1-%2 が来ませんでした) の一部です")
                                      .arg(print.queue)
                                      .arg(print.nextJob);
    for (int k = 1; k <= print.parts; ++k) {
        const QString part = parkedPartPath(folder, k, print.extension);
        // Parts that are already gone are skipped.
        if (!QFileInfo::exists(part))
            continue;
        const QString name = cleanNameChars(Path_FileName(print.partNames.value(k - 1)));
        QString kept = name.isEmpty() ? QString() : Move_As_New(part, folder + name);
        // An unnamed part, or one whose move gave no path, keeps its numbered name.
        if (kept.isEmpty())
            kept = part;
        Err_Log(services, QStringLiteral("Multi_Job : ") + kept + QStringLiteral(" : ") + unfinished);
    }
    // The counter is removed last, so the next print starts from zero parts.
    counter.remove();
}
