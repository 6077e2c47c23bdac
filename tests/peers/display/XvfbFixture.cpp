#include "XvfbFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace lmx::peers {
namespace {

constexpr int kReadyTimeoutMs = 10000;
// The descriptor number Xvfb writes its display number to (-displayfd).
// Any number works in the child; a high one avoids its standard streams.
constexpr int kChildReadyFd = 63;

}  // namespace

bool XvfbFixture::start(std::string& error, int width, int height) {
  if (running()) return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("pipe2: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kChildReadyFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string fdText = std::to_string(kChildReadyFd);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -displayfd: the server takes the first free display number and writes it
  // once it accepts connections, so there is neither a race for a number nor a
  // guess about readiness.
  std::vector<const char*> args = {"Xvfb",         "-displayfd", fdText.c_str(), "-screen",  "0",
                                   screen.c_str(), "-nolisten",  "tcp",          "-noreset", nullptr};
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(args.data()),
                              environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    error = std::string("cannot start Xvfb: ") + std::strerror(rc);
    return false;
  }
  mPid = pid;

  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (number.empty() || number.back() != '\n') {
    const int ready = poll(&p, 1, kReadyTimeoutMs);
    char buffer[32];
    const ssize_t n = ready > 0 ? read(fds[0], buffer, sizeof buffer) : -1;
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    error = "Xvfb did not become ready";
    stop();
    return false;
  }
  number.pop_back();
  mDisplay = ":" + number;
  if (const char* previous = std::getenv("DISPLAY")) {
    mHadDisplay = true;
    mPreviousDisplay = previous;
  }
  setenv("DISPLAY", mDisplay.c_str(), 1);
  return true;
}

void XvfbFixture::stop() {
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  int status = 0;
  while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
  }
  mPid = -1;
  if (!mDisplay.empty()) {
    if (mHadDisplay)
      setenv("DISPLAY", mPreviousDisplay.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  mDisplay.clear();
  mHadDisplay = false;
}

}  // namespace lmx::peers
