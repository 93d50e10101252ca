#pragma once

// Handing the job to the user's session agent, which runs R3817 in the
// user's session so that its window appears there.

#include "backend/BackendJob.h"

#include <string>

// The user's session agent, connected; -1 when none listens. Called as the
// user, so a socket planted in the user's runtime folder gains nothing that
// the user does not have.
int connectToAgent(const JobUser& user);

enum class Handoff { NotTaken, Ended, Lost };

// Streams the job to the agent and reads back the program's exit status.
// NotTaken: the agent went away before any of the job was read; Lost: it
// went away later.
Handoff runInSession(int agent, const std::string& program, const QueuedJob& job, int& status);
