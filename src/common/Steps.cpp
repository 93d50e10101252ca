#include "common/Steps.h"

#include "platform/Ui.h"

Steps::Steps(QString procedure, Report report) : procedure_(std::move(procedure)), report_(report) {}

Steps& Steps::handleItself(std::function<bool(int)> handle)
{
    handle_ = std::move(handle);
    return *this;
}

bool Steps::run(const std::function<int()>& step)
{
    for (;;) {
        const int number = step();
        if (number == 0)
            return true;
        if (handle_ && handle_(number)) {
            error_ = number;
            return false;
        }
        const QString description = Err_Description(number);
        answer_ = report_ == Report::ErrorLog ? ErrorReport(number, description, procedure_)
                                              : ErrorReport2(number, description, procedure_);
        if (answer_ == Ui::Retry)
            continue;
        error_ = number;
        return answer_ == Ui::Ignore;
    }
}
