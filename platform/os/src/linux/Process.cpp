#include <platform/os/Process.h>

#include <cerrno>
#include <initializer_list>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::os {

namespace {

void closeFd(int& fd) noexcept
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

ExitStatus decode(int raw) noexcept
{
    ExitStatus status;
    if (WIFEXITED(raw)) {
        status.exited = true;
        status.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        status.signal = WTERMSIG(raw);
    }
    return status;
}

// Owns the spawn attribute objects for one start().
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

} // namespace

Process::~Process()
{
    closeStdin();
    closeFd(mStdoutFd);
    if (mPid != 0 && !mReaped)
        wait();
}

int Process::start(const ProcessOptions& options)
{
    if (mPid != 0 && !mReaped)
        return EBUSY;
    if (options.argv.empty() || options.argv[0].empty())
        return EINVAL;
    closeStdin();
    closeFd(mStdoutFd);
    mPid = 0;
    mReaped = false;
    mStatus = ExitStatus{};

    // Our ends carry O_CLOEXEC, so no other child inherits them; dup2 in the
    // child clears the flag on the copies it makes for 0 and 1.
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    auto closeAll = [&] {
        for (int* fd : {&in[0], &in[1], &out[0], &out[1]})
            closeFd(*fd);
    };
    if ((options.pipeStdin && pipe2(in, O_CLOEXEC) != 0) || (options.pipeStdout && pipe2(out, O_CLOEXEC) != 0)) {
        const int error = errno;
        closeAll();
        return error;
    }

    SpawnSetup setup;
    if (options.pipeStdin)
        posix_spawn_file_actions_adddup2(&setup.actions, in[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.pipeStdout)
        posix_spawn_file_actions_adddup2(&setup.actions, out[1], STDOUT_FILENO);
    // The child gets nothing else of ours: no device, X connection or pipe of
    // another child that happens to lack O_CLOEXEC.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingDirectory.c_str());

    // The child starts with default signal handling and an empty mask, whatever
    // this process (an audio host) has blocked or ignored.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.reserve(options.argv.size() + 1);
    for (const std::string& arg : options.argv)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp searches $PATH only for a name without "/"; it never runs a shell.
    const int error = posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    closeFd(in[0]);
    closeFd(out[1]);
    if (error != 0) {
        closeAll();
        return error;
    }
    mPid = pid;
    mStdinFd = in[1];
    mStdoutFd = out[0];
    return 0;
}

bool Process::writeStdin(const void* data, std::size_t size)
{
    if (mStdinFd < 0)
        return false;
    // A child that closed its input would raise SIGPIPE, which kills a process
    // by default. Block it on this thread for the write and drop one raised here.
    sigset_t pipeSet;
    sigset_t previous;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &previous);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    const bool wasPending = sigismember(&pendingBefore, SIGPIPE) == 1;

    const char* bytes = static_cast<const char*>(data);
    bool ok = true;
    while (size > 0) {
        const ssize_t n = ::write(mStdinFd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }

    if (!ok && errno == EPIPE && !wasPending) {
        const timespec zero{0, 0};
        sigtimedwait(&pipeSet, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

void Process::closeStdin() noexcept { closeFd(mStdinFd); }

long Process::readStdout(void* data, std::size_t size)
{
    if (mStdoutFd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(mStdoutFd, data, size);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
}

std::string Process::readAllStdout()
{
    std::string text;
    char chunk[4096];
    for (;;) {
        const long n = readStdout(chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

ExitStatus Process::wait()
{
    if (mPid == 0 || mReaped)
        return mStatus;
    int raw = 0;
    pid_t r;
    do {
        r = waitpid(mPid, &raw, 0);
    } while (r < 0 && errno == EINTR);
    mReaped = true;
    mStatus = r == mPid ? decode(raw) : ExitStatus{};
    return mStatus;
}

bool Process::tryWait(ExitStatus& status)
{
    if (mPid == 0)
        return false;
    if (!mReaped) {
        int raw = 0;
        const pid_t r = waitpid(mPid, &raw, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR))
            return false;
        mReaped = true;
        mStatus = r == mPid ? decode(raw) : ExitStatus{};
    }
    status = mStatus;
    return true;
}

bool Process::kill(int signal) noexcept
{
    if (mPid == 0 || mReaped)
        return false;
    return ::kill(mPid, signal) == 0;
}

ExitStatus runProcess(const std::vector<std::string>& argv, int* startError)
{
    Process process;
    ProcessOptions options;
    options.argv = argv;
    const int error = process.start(options);
    if (startError != nullptr)
        *startError = error;
    if (error != 0)
        return ExitStatus{};
    return process.wait();
}

} // namespace platform::os
