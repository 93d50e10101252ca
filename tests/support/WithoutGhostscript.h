#pragma once

#include <QString>

#include <functional>
#include <optional>

// Runs `body` in a child process that finds no Ghostscript: in a mount
// namespace of its own the usual executables are covered by /dev/null, and
// PATH names only `emptyFolder`. Answers the body's result (0 to 124), or
// nothing when the namespace cannot be made (it takes root).
std::optional<int> runWithoutGhostscript(const std::function<int()>& body, const QString& emptyFolder);
