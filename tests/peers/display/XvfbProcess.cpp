#include "XvfbProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lmx::peers {
namespace {

constexpr int kReadyTimeoutMs = 10000;
// The descriptor number Xvfb writes its display number to (-displayfd).
// Any number works in the child; a high one avoids its standard streams.
constexpr int kChildReadyFd = 63;

} // namespace

bool startXvfb(const std::vector<std::string>& args, XvfbProcess& server, std::string& error) {
  server = {};
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("pipe2: ") + std::strerror(errno);
    return false;
  }
  // -displayfd: the server takes the first free display number and writes it
  // once it accepts connections, so there is neither a race for a number nor a
  // guess about readiness.
  std::vector<std::string> all = {"Xvfb", "-displayfd", std::to_string(kChildReadyFd), "-nolisten", "tcp", "-noreset"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  // The parent-death signal follows the thread that forks: only the main
  // thread's end is the program's end.
  const bool tieToParent = gettid() == getpid();
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Child: only async-signal-safe calls until exec. SIGTERM, not SIGKILL,
    // so the server removes its socket and lock file as it goes.
    if (tieToParent) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent)
        _exit(127);
    }
    if (fds[1] == kChildReadyFd)
      fcntl(fds[1], F_SETFD, 0);
    else
      dup2(fds[1], kChildReadyFd);
    const int quiet = open("/dev/null", O_RDWR);
    if (quiet >= 0) {
      dup2(quiet, STDIN_FILENO);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    error = std::string("cannot start Xvfb: ") + std::strerror(errno);
    return false;
  }
  server.pid = pid;

  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (number.empty() || number.back() != '\n') {
    const int ready = poll(&p, 1, kReadyTimeoutMs);
    char buffer[32];
    const ssize_t n = ready > 0 ? read(fds[0], buffer, sizeof buffer) : -1;
    if (n <= 0)
      break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    // An exec that failed ends the child at once, closing its end unwritten.
    error = "Xvfb did not become ready (is it installed?)";
    stopXvfb(server);
    return false;
  }
  number.pop_back();
  server.display = ":" + number;
  return true;
}

void stopXvfb(XvfbProcess& server) {
  if (server.pid <= 0)
    return;
  kill(server.pid, SIGTERM);
  int status = 0;
  while (waitpid(server.pid, &status, 0) < 0 && errno == EINTR) {
  }
  server = {};
}

} // namespace lmx::peers
