/*
 * Runs a step until it succeeds or a failure ends the loop. A failure goes first to the
 * handleItself hook, which may claim it, else to ErrorReport or ErrorReport2 as chosen at
 * construction. Retry runs the step again, Ignore goes on, and any other answer leaves; error()
 * and answer() keep the latest outcome.
 */
#include "common/Steps.h"

#include "platform/Ui.h"

Steps::Steps(const Services& services, QString procedure, Report report)
    : services_(services)
    , procedure_(std::move(procedure))
    , report_(report)
{
}

Steps& Steps::handleItself(std::function<bool(int)> handle)
{
    handle_ = std::move(handle);
    return *this;
}

bool Steps::run(const std::function<int()>& step)
{
    return runDescribed([&step] {
        const int number = step();
        return Failure { number, number ? errDescription(number) : QString() };
    });
}

bool Steps::runDescribed(const std::function<Failure()>& step)
{
    for (;;) {
        const Failure failure = step();
        if (failure.number == 0)
            return true;
        if (handle_ && handle_(failure.number)) {
            // A claimed failure leaves with false and keeps the previous answer.
            error_ = failure.number;
            return false;
        }
        answer_ = report_ == Report::ErrorLog
            ? ErrorReport(services_, failure.number, failure.description, procedure_, true, failure.details)
            : ErrorReport2(services_, failure.number, failure.description, procedure_);
        if (answer_ == Ui::Retry)
            continue;
        error_ = failure.number;
        return answer_ == Ui::Ignore;
    }
}
