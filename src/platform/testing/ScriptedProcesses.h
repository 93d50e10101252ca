#pragma once

#include "platform/Processes.h"

#include <QList>

#include <functional>

// A process runner for tests: records every command and answers from a
// queue (or with the default answer once the queue is empty); nothing runs.
// `whileRunning` runs where the program would, to leave what it would write.
class ScriptedProcesses : public Processes {
public:
    struct Call {
        QStringList command; // the program, then its arguments
        RunConditions conditions;
        bool detached = false;
    };

    QList<Call> calls;
    QList<ProgramRun> answers;
    ProgramRun defaultAnswer = ended(0);
    std::function<void(const Call& call)> whileRunning;

    // A run that ended with the exit code and printed the texts.
    static ProgramRun ended(int exitCode, const QByteArray& output = {}, const QByteArray& error = {})
    {
        ProgramRun run;
        run.started = true;
        run.finished = true;
        run.exitCode = exitCode;
        run.standardOutput = output;
        run.standardError = error;
        return run;
    }
    // A program that could not be started.
    static ProgramRun notStarted()
    {
        ProgramRun run;
        run.failure = QStringLiteral("No such file or directory");
        return run;
    }
    // A program still running when the run returned.
    static ProgramRun leftRunning()
    {
        ProgramRun run;
        run.started = true;
        return run;
    }

    // The recorded commands, without their conditions.
    QList<QStringList> commands() const
    {
        QList<QStringList> all;
        for (const Call& call : calls)
            all << call.command;
        return all;
    }

    ProgramRun run(const QString& program, const QStringList& arguments, const RunConditions& conditions) override
    {
        return answer({ QStringList { program } + arguments, conditions, false });
    }
    ProgramRun startDetached(const QString& program, const QStringList& arguments) override
    {
        return answer({ QStringList { program } + arguments, {}, true });
    }

private:
    ProgramRun answer(const Call& call)
    {
        calls << call;
        if (whileRunning)
            whileRunning(call);
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }
};
