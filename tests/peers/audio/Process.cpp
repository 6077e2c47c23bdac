/*
 * Forks and executes programs, either as a long-lived child that the object keeps in mPid or as a
 * bounded one-shot in run(), which touches no member. Both go through spawn(), which prepares
 * everything the child needs before the fork. A positive mPid means a child not yet known to be
 * reaped; running() clears it on seeing the end, so that signal() and stop() cannot hit an
 * unrelated process that got the same pid later.
 */
#include "Process.h"

#include "Wait.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lmx::peer {
namespace {

// The child's environment: ours with the overrides applied, as owned strings.
std::vector<std::string> buildEnv(const Process::Env& overrides) {
    // The map leaves one entry per name: an inherited A=1 with an override A=2 gives only A=2.
    std::map<std::string, std::string> vars;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq) vars[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
    }
    for (const auto& [k, v] : overrides) vars[k] = v;
    std::vector<std::string> out;
    for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
    return out;
}

// The pointers lead into the strings' own buffers, so the vector must outlive them unchanged. The
// final null ends the list for exec.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

pid_t spawn(const std::vector<std::string>& argv, const Process::Env& env, int outFd) {
    // Built before the fork: allocating in the child could deadlock if another thread held the
    // heap's lock at that moment.
    std::vector<std::string> args(argv), vars = buildEnv(env);
    auto argp = pointers(args), envp = pointers(vars);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;  // parent (or -1)
    // Child: only async-signal-safe calls until exec. A server dies with the
    // test process, even when the test crashes, so no server outlives it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl() took effect would send no death signal; the changed parent
    // pid reveals that case.
    if (::getppid() != parent) ::_exit(127);
    // Own process group, so a terminal's ^C reaches the test first and the
    // test stops its servers itself.
    ::setpgid(0, 0);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    // dup2() leaves the copies open across exec although outFd itself is close-on-exec. Both
    // streams share it, so run() collects stderr too.
    const int out = outFd >= 0 ? outFd : ::open("/dev/null", O_WRONLY);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    ::execvpe(argp[0], argp.data(), envp.data());
    ::_exit(127);
}

}  // namespace

bool Process::start(const std::vector<std::string>& argv, const Env& env,
                    const std::string& logFile) {
    // An earlier child must be reaped before mPid is overwritten, or its pid would be lost.
    stop();
    int fd = -1;
    if (!logFile.empty()) fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    mExitStatus = -1;
    mPid = spawn(argv, env, fd);
    if (fd >= 0) ::close(fd);
    // Tells only that the fork worked; a program that cannot be executed shows up later as exit
    // status 127.
    return mPid > 0;
}

bool Process::running() {
    if (mPid <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(mPid, &status, WNOHANG);
    // ECHILD means the child was reaped elsewhere: it has ended, but its status is unknown.
    if (r == mPid || (r < 0 && errno == ECHILD)) {
      mExitStatus = r == mPid ? status : -1;
      mPid = -1;
      return false;
    }
    return true;
}

bool Process::signal(int sig) {
    return mPid > 0 && ::kill(mPid, sig) == 0;
}

void Process::requestStop() {
    if (mPid > 0) ::kill(mPid, SIGTERM);
}

void Process::stop(int graceMs) {
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    ::kill(mPid, SIGCONT);  // a frozen child takes the SIGTERM once continued
    const bool ended = waitUntil([&] { return !running(); }, std::chrono::milliseconds(graceMs));
    // The polling above may already have reaped the child and cleared mPid, hence the second test.
    if (!ended && mPid > 0) {
        ::kill(mPid, SIGKILL);
        int status = 0;
        ::waitpid(mPid, &status, 0);
    }
    mPid = -1;
}

int Process::run(const std::vector<std::string>& argv, const Env& env, std::string* out,
                 int timeoutMs) {
    int pipeFd[2] = {-1, -1};
    if (::pipe2(pipeFd, O_CLOEXEC) != 0) return -1;
    const pid_t pid = spawn(argv, env, pipeFd[1]);
    ::close(pipeFd[1]);
    if (pid <= 0) {
        ::close(pipeFd[0]);
        return -1;
    }
    ::fcntl(pipeFd[0], F_SETFL, O_NONBLOCK);
    std::string text;
    int status = -1;
    bool exited = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        char buf[4096];
        // Reading in each round keeps the pipe from filling up, which would block a child that
        // writes a lot.
        const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
        if (n > 0) text.append(buf, static_cast<size_t>(n));
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!exited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    // Fetches what was written after the last read. The pipe is non-blocking, so this ends even if
    // a grandchild still holds the write end.
    for (;;) {
        char buf[4096];
        const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(pipeFd[0]);
    if (out) *out = text;
    return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace lmx::peer
