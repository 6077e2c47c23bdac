#pragma once
// One retry for the servers the audio tests start. On a shared, loaded
// machine a starting server can miss its own deadlines and exit before it
// takes clients (jackd's dummy driver, PulseAudio's modules); a second start
// then almost always succeeds. The failed start's log is printed either way,
// so a retry never hides what went wrong.
#include <functional>
#include <string>

namespace lmx::peer {

/// Called after a failed start: prints the log at `logPath` to stderr
/// (headed by `what`), calls `stop`, then `start` once more, printing the log
/// again when that fails too. True when the second start succeeded.
bool retryFailedStart(const std::string& what, const std::string& logPath, const std::function<void()>& stop,
                      const std::function<bool()>& start);

/// Prints the file at `logPath` to stderr between lines naming `what`.
void printServerLog(const std::string& what, const std::string& logPath);

}  // namespace lmx::peer
