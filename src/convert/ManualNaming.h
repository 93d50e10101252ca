#pragma once

#include "common/PendingOutput.h"

#include <QString>

struct Services;

// The user names a print job's result in the file dialog (Name_Mode "手動").

// Whether anyone can answer the file dialog.
bool canAsk(const Services& services);

// Where the user names the result, the dialog proposes `target` and comes
// again until the name chosen is free or the user lets its file be replaced;
// cancelling keeps the name proposed, the stored job is never the target,
// and a name without an extension gets the proposed one. Where nobody can
// answer it, the automatic name stays (the result then says so, naming the
// file it became). Answers how the result is committed.
PendingOutput::Commit nameTarget(
    const Services& services, QString& target, const QString& storedJob, PendingOutput::Commit automatic);
