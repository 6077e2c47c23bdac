#pragma once
// A child process started without a shell (argument vector, own environment
// overrides), stopped with SIGTERM and, after a bounded wait, SIGKILL. The
// child is killed by the kernel when the thread that started it ends, so a
// crashed test leaves no server behind.
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace lmx::peer {

class Process {
public:
    using Env = std::vector<std::pair<std::string, std::string>>;

    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { stop(); }

    /// Starts argv[0] (looked up in PATH) with the caller's environment plus
    /// `env` (overriding equal names); stdout and stderr go to `logFile`
    /// (appended; empty: /dev/null). Returns false when it cannot be spawned.
    bool start(const std::vector<std::string>& argv, const Env& env = {},
               const std::string& logFile = {});
    /// True while the child has not exited.
    bool running();
    /// Sends SIGTERM without waiting (stop() then waits), so that several
    /// children can end in parallel.
    void requestStop();
    /// SIGTERM, wait up to `graceMs`, then SIGKILL; reaps the child. Idempotent.
    void stop(int graceMs = 2000);
    pid_t pid() const { return mPid; }
    /// The wait status (WIFEXITED and friends) of the last child once
    /// running() found it ended; -1 while it runs or when it was reaped
    /// elsewhere or killed by stop().
    int exitStatus() const { return mExitStatus; }
    /// Sends `sig` to the child (fault injection: SIGKILL, SIGTERM, SIGSTOP,
    /// SIGCONT). A stopped child is continued by stop(). False when none runs.
    bool signal(int sig);

    /// Runs a program to completion (bounded by `timeoutMs`, killed past it);
    /// returns its exit status or -1, with its stdout in `out` when given.
    static int run(const std::vector<std::string>& argv, const Env& env = {},
                   std::string* out = nullptr, int timeoutMs = 5000);

private:
    pid_t mPid = -1;
    int mExitStatus = -1;
};

}  // namespace lmx::peer
