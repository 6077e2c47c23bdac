#include "X11TestSupport.h"

#include <platform/gui/memory/MemoryBackend.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

extern char** environ;

namespace platform::gui::test {

ScreensServer::ScreensServer(std::vector<std::string> screens) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2 failed";
    return;
  }
  // -displayfd: the server picks a free number and writes it once it is ready.
  constexpr int kReadyFd = 63;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kReadyFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(kReadyFd), "-nolisten", "tcp", "-noreset"};
  for (std::size_t i = 0; i < screens.size(); ++i) {
    args.push_back("-screen");
    args.push_back(std::to_string(i));
    args.push_back(screens[i]);
  }
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    ADD_FAILURE() << "cannot start Xvfb";
    return;
  }
  mPid = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (number.empty() || number.back() != '\n') {
    char buffer[32];
    const ssize_t n = poll(&p, 1, 10000) > 0 ? read(fds[0], buffer, sizeof buffer) : -1;
    if (n <= 0)
      break;
    number.append(buffer, std::size_t(n));
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    ADD_FAILURE() << "Xvfb with " << screens.size() << " screens did not become ready";
    return;
  }
  number.pop_back();
  mDisplay = ":" + number;
}

ScreensServer::~ScreensServer() {
  if (mPid <= 0)
    return;
  kill(mPid, SIGTERM);
  int status = 0;
  while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
  }
}

X11Ui::X11Ui(X11Options options) {
  X11Backend** out = &mBackend;
  mUi = UiThread::start("x11test", [options, out]() -> std::unique_ptr<Backend> {
    std::string error;
    auto backend = X11Backend::open(options, error);
    if (!backend)
      ADD_FAILURE() << error;
    *out = backend.get();
    return backend;
  });
  if (!mUi)
    ADD_FAILURE() << "the X11 UI thread did not start";
}

X11Ui::~X11Ui() {
  stop();
}

bool X11Ui::run(const std::function<void()>& body) {
  return mUi && mUi->callFromHost(body, std::chrono::milliseconds(10000));
}

void X11Ui::stop() {
  if (mUi) {
    mUi->stop();
    mUi.reset();
  }
}

SharedImage memoryRender(int pixelFactor, const std::function<void(probe::Scene&)>& edit) {
  auto owned = std::make_unique<MemoryBackend>();
  MemoryBackend* backend = owned.get();
  auto ui = UiThread::adoptCurrent(std::move(owned));
  if (!ui)
    return {};
  probe::Scene scene = probe::buildScene(*ui, RootKind::Embedded, 1, pixelFactor);
  if (!scene.root)
    return {};
  ui->pumpUntilIdle();
  if (edit) {
    edit(scene);
    ui->pumpUntilIdle();
  }
  SharedImage out = backend->readback(scene.root->handle());
  ui->stop();
  return out;
}

namespace {

std::string firstDifferences(const platform::vst2::host::Capture& c, const SharedImage& e) {
  if (c.width != e.width() || c.height != e.height())
    return "size " + std::to_string(c.width) + "x" + std::to_string(c.height) + ", expected " +
           std::to_string(e.width()) + "x" + std::to_string(e.height());
  std::string out;
  int count = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (c.at(x, y) == e.pixel(x, y))
        continue;
      if (++count <= 4) {
        char line[96];
        std::snprintf(line, sizeof line, "(%d,%d) %08X expected %08X; ", x, y, c.at(x, y), e.pixel(x, y));
        out += line;
      }
    }
  }
  return count ? out + std::to_string(count) + " pixels differ" : std::string();
}

} // namespace

bool waitForPixels(platform::vst2::host::EditorHostWindow& host, unsigned long window, const SharedImage& expected,
                   std::string& difference, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    platform::vst2::host::Capture c;
    difference = host.capture(window, c) ? firstDifferences(c, expected) : "no capture";
    if (difference.empty())
      return true;
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  return lmx::test::waitFor(pred, limit, std::chrono::milliseconds(5));
}

} // namespace platform::gui::test
