#pragma once

#include <QString>

#include <functional>

// Where a set-up step shows how far it got (the setup window's status line).
using SetupStatus = std::function<void(const QString& text)>;
