#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::os {

/// How a child ended.
struct ExitStatus {
    bool exited = false;  ///< Returned from main or called exit().
    int code = -1;        ///< Exit code when exited.
    int signal = 0;       ///< Terminating signal when not exited.
    bool succeeded() const noexcept { return exited && code == 0; }
};

/// What to start. The program and its arguments go to the child exactly as
/// given: there is no shell, so spaces, quotes, ";" or "$" in an argument are
/// ordinary characters.
struct ProcessOptions {
    std::vector<std::string> argv;  ///< argv[0] is the program: a path, or a name looked up in $PATH.
    bool pipeStdin = false;         ///< Give the parent writeStdin()/closeStdin(); else the child gets /dev/null.
    bool pipeStdout = false;        ///< Give the parent readStdout(); else the child keeps the parent's stdout.
    std::string workingDirectory;   ///< "" keeps the parent's.
};

/// A child process started by posix_spawn. The owning thread drives it; one
/// thread may write stdin while another reads stdout. Every call may block on
/// the child (not for an audio thread).
class Process {
public:
    Process() = default;
    /// Closes the pipes and waits for the child (a child that never ends on end of
    /// input must be kill()ed first), so no zombie is left.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    /// Starts the child. Returns 0, or the errno value why it could not start
    /// (ENOENT for a missing program, EINVAL for an empty argv, EBUSY when this
    /// object already has a child). Allocates.
    int start(const ProcessOptions& options);

    /// Writes all bytes to the child's stdin, blocking while the pipe is full.
    /// False when there is no stdin pipe or the child closed its end (never
    /// raises SIGPIPE).
    bool writeStdin(const void* data, std::size_t size);
    /// Ends the child's input (end of file there). Nothing when already closed.
    void closeStdin() noexcept;
    /// Reads up to size bytes of the child's stdout, blocking until some arrive.
    /// Returns the count, 0 at end of output, -1 on error or without a pipe.
    long readStdout(void* data, std::size_t size);
    /// Reads stdout until the child closes it.
    std::string readAllStdout();

    /// Waits for the child to end and reaps it; the status stays readable after.
    ExitStatus wait();
    /// Reaps the child when it has ended; false while it runs. Never blocks.
    bool tryWait(ExitStatus& status);
    /// Sends a signal (SIGKILL unless told) to a child not yet reaped.
    bool kill(int signal = 9) noexcept;

    /// The child's process id while not reaped, else 0.
    int pid() const noexcept { return mReaped ? 0 : mPid; }
    bool isStarted() const noexcept { return mPid != 0; }

private:
    int mPid = 0;
    bool mReaped = false;
    ExitStatus mStatus;
    int mStdinFd = -1;
    int mStdoutFd = -1;
};

/// Starts a child with no pipes and waits for it. The errno value why it could not
/// start goes to startError when given (the status then has exited false).
ExitStatus runProcess(const std::vector<std::string>& argv, int* startError = nullptr);

} // namespace platform::os
