#pragma once

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"

#include <QString>

#include <functional>

struct Services;

// The calling convention of every routine that reports its failures. A step
// answers 0 or an error number; a failed step is reported (ErrorReport, or
// ErrorReport2) and the answer decides: retry runs the step again, ignore
// goes on with the next step, anything else leaves the routine.
class Steps {
public:
    enum class Report { ErrorLog, LastLog };

    Steps(const Services& services, QString procedure, Report report = Report::ErrorLog);

    // Failures the routine deals with itself: when `handle` answers true for
    // a number, run() leaves without a report.
    Steps& handleItself(std::function<bool(int number)> handle);

    // Runs one step. True: go on (it succeeded or was skipped); false: leave.
    bool run(const std::function<int()>& step);

    // A failure with its own description; `details` are an outside tool's
    // words, shown only behind the report's details button and logged.
    struct Failure {
        int number = 0;
        QString description;
        QString details {};
    };
    // As run(), for a step that describes its failures itself.
    bool runDescribed(const std::function<Failure()>& step);

    // Number of the latest failure that was skipped or left with, 0 when
    // every step succeeded (at once or on a retry).
    int error() const { return error_; }
    // The latest answer of the report (Ui::Abort, ...), 0 when none.
    int answer() const { return answer_; }

private:
    const Services& services_;
    QString procedure_;
    Report report_;
    std::function<bool(int)> handle_;
    int error_ = 0;
    int answer_ = 0;
};
