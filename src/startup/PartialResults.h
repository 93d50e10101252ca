#pragma once

#include <QString>
#include <QStringList>

struct Services;

// The numbered partial results of one printed document and the counter
// files that count them ("mp.cnt" of the print-job processes, "MULTI.CNT"
// of the dispatch).

// Joins the partial results, in order, into the target in one pass: PDFs
// with pdfJoin (a single one is copied), page images with faxJoin. The
// target is written once and takes the joined pages only when the whole join
// succeeded; a failure leaves it as it was. The parts stay. Answers 0, or the
// number of the failure (reported).
int joinParts(const Services& services, const QStringList& parts, const QString& target, bool pdf);

// The print whose results are parked as the numbered files k.<extension>
// (k from 1), as "mp.cnt" records it: the number of parts first (the
// counter's number), then one a line the queue the print came through, the
// id of the job expected next, the extension and each part's own name (the
// file name its result had).
struct ParkedPrint {
    int parts = 0;
    QString queue;
    int nextJob = 0;
    QString extension;
    QStringList partNames;
};

// A counter file in the output folder. Other processes read it, so its name
// and format stay: the dispatch's holds the number alone, the print-job
// processes' a ParkedPrint.
class PartialCounter {
public:
    enum class Owner {
        Dispatch, // "MULTI.CNT"
        PrintJobs, // "mp.cnt"
    };
    PartialCounter(const Services& services, const QString& outputFolder, Owner owner);

    const QString& path() const { return path_; }
    // The leading decimal number, 0 when the file is missing or holds none.
    int count() const;
    // A missing counter is a print with no parts.
    ParkedPrint load() const;
    // Answer 0 or the number of the write failure.
    int save(int count) const;
    int save(const ParkedPrint& print) const;
    void remove() const;

private:
    const Services& services_;
    QString path_;
};

// The numbered file k in the folder (which ends with the separator).
QString parkedPartPath(const QString& folder, int k, const QString& extension);

// Parts of a print that did not go on, which must never be joined into
// another, or whose join failed: each is renamed to its own name in the
// folder (" (2)", " (3)" … added when that is taken), reported in the error
// log with the reason, and the counter removed. A part whose name the counter
// lacks keeps its numbered name.
enum class KeptBecause { PrintDidNotGoOn, JoinFailed };
void keepOrphanedParts(const Services& services, const ParkedPrint& print, const QString& folder,
    const PartialCounter& counter, KeptBecause why);
