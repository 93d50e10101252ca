#pragma once

// Exit statuses of R3817, so that scripts can tell a failure from a success.
namespace ExitCode {
inline constexpr int Success = 0; // the job produced its result (or a part of a multi-job print was parked)
inline constexpr int NoResult = 1; // the job ended without a result: a failed conversion or a refusal
inline constexpr int NotRegistered = 2; // no user ID is recorded
} // namespace ExitCode
