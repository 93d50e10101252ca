#pragma once

#include <QString>

struct Services;

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: services with scripted windows, desktop,
// printers and processes (nothing is shown, nothing runs), whose program,
// user and output folders lie in one temporary folder, created once for the
// whole run.
namespace FuzzServices {

// The shared services.
const Services& services();
// The temporary folder, ending with "/".
QString folder();
// Writes the input into a file of that folder and answers its path.
QString write(const QString& name, const std::uint8_t* data, std::size_t size);
// Forgets what the last input showed and logged, so that a long run keeps
// neither in memory nor on disk.
void reset();

} // namespace FuzzServices
