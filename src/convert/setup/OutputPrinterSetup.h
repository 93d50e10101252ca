#pragma once

#include "convert/setup/SetupStatus.h"

struct Services;

// The output printer's set-up: install-printer (the installed one, or
// scripts/install-printer for a program of the build tree), run as root
// through pkexec, adds the queue "R3817" whose jobs go to this program.
// Skipped when a queue with an "r3817:" device exists already. A failure
// says why.
void outputPrinterSetup(const Services& services, const SetupStatus& status);

// The queue name the set-up gives the output printer.
inline constexpr char kOutputQueue[] = "R3817";
