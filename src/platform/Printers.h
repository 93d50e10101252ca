#pragma once

#include <QList>
#include <QString>

// The printing system: its queues, the user's default printer, and printing
// a document by its type.
class Printers {
public:
    struct Printer {
        QString name; // the queue name (the device name of the original)
        QString driver; // make and model
        QString port; // device URI
    };

    // Results of printDocument, numbered as the shell numbers them: the
    // reported failures 2, 3 and 31, and any other value up to 32 for a print
    // command that ran and failed.
    enum PrintResult { Printed = 0, FileNotFound = 2, PathNotFound = 3, CommandFailed = 29, NoPrintCommand = 31 };

    virtual ~Printers() = default;

    // The queues in the order the printing system lists them.
    virtual QList<Printer> printers() = 0;
    // What the printing system said when the last call of printers() could
    // not ask it (the scheduler cannot be reached), "" when it answered.
    virtual QString printersFailure() = 0;
    // The user's default printer, "" when there is none.
    virtual QString defaultPrinter() = 0;
    // Makes the printer the user's default ("" withdraws the user's choice);
    // false when it cannot be set.
    virtual bool setDefaultPrinter(const QString& name) = 0;
    // Jobs of the queue not yet finished (pending, held or printing); 0 when
    // the queue cannot be read.
    virtual int activeJobs(const QString& name) = 0;
    // Ids of the calling user's own jobs in the queue not yet finished
    // (pending, held or printing), lowest first; none when the queue cannot
    // be read. A job held after it was tried (the output printer keeps a job
    // it could not convert yet) is not among them: it runs again only when
    // released, as a print of its own.
    virtual QList<int> ownActiveJobs(const QString& name) = 0;
    // Submits the document to the printer ("" the default) by its type: PDF,
    // PostScript, images and text as they are; office documents and
    // spreadsheets rendered to PDF first. The job's title is the document's
    // file name.
    virtual int printDocument(const QString& path, const QString& printer) = 0;
};
