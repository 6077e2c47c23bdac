#include "Process.h"

#include "Wait.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lmx::peer {
namespace {

// The child's environment: ours with the overrides applied, as owned strings.
std::vector<std::string> buildEnv(const Process::Env& overrides) {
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

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

pid_t spawn(const std::vector<std::string>& argv, const Process::Env& env, int outFd) {
    std::vector<std::string> args(argv), vars = buildEnv(env);
    auto argp = pointers(args), envp = pointers(vars);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&fa, outFd, 1);
        posix_spawn_file_actions_adddup2(&fa, outFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    }
    // Own process group, so a terminal's ^C reaches the test first and the
    // test stops its servers itself.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argp[0], &fa, &attr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

}  // namespace

bool Process::start(const std::vector<std::string>& argv, const Env& env,
                    const std::string& logFile) {
    stop();
    int fd = -1;
    if (!logFile.empty()) fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    mPid = spawn(argv, env, fd);
    if (fd >= 0) ::close(fd);
    return mPid > 0;
}

bool Process::running() {
    if (mPid <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(mPid, &status, WNOHANG);
    if (r == mPid || (r < 0 && errno == ECHILD)) {
        mPid = -1;
        return false;
    }
    return true;
}

void Process::stop(int graceMs) {
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    const bool ended = waitUntil([&] { return !running(); }, std::chrono::milliseconds(graceMs));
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
