#include "XvfbFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace lmx::peers {
namespace {

TEST(XvfbFixture, StartsAServerPointsDisplayAtItAndRestoresDisplay) {
  setenv("DISPLAY", ":4242", 1);
  std::string socket;
  {
    XvfbFixture server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    ASSERT_TRUE(server.running());
    ASSERT_FALSE(server.display().empty());
    EXPECT_EQ(std::string(std::getenv("DISPLAY")), server.display());
    // The server listens on its socket once start() returns.
    socket = "/tmp/.X11-unix/X" + server.display().substr(1);
    EXPECT_TRUE(std::filesystem::exists(socket)) << socket;
    server.stop();
    EXPECT_FALSE(server.running());
    EXPECT_STREQ(std::getenv("DISPLAY"), ":4242");
    std::string again;
    ASSERT_TRUE(server.start(again)) << again;
  }
  // The destructor stops it too.
  EXPECT_STREQ(std::getenv("DISPLAY"), ":4242");
  unsetenv("DISPLAY");
}

// A test program that crashes never reaches stop(): its server must not
// outlive it (a leaked server holds a display and its memory until the
// machine stops).
TEST(XvfbFixture, TheServerEndsWithAProgramKilledBeforeItStoppedIt) {
  int fds[2];
  // Close-on-exec: the server must not hold the pipe open after the child.
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    XvfbFixture server;
    std::string error;
    const std::string said = server.start(error) ? server.display() + "\n" : "failed: " + error + "\n";
    if (write(fds[1], said.data(), said.size()) < 0)
      _exit(2);
    // As a crash would: no destructor, no stop().
    raise(SIGKILL);
    _exit(3);
  }
  close(fds[1]);
  std::string said;
  char buffer[256];
  for (ssize_t n; (said.empty() || said.back() != '\n') && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ASSERT_TRUE(said.size() > 2 && said[0] == ':' && said.back() == '\n') << said;
  const std::string socket = "/tmp/.X11-unix/X" + said.substr(1, said.size() - 2);
  // The server takes SIGTERM and removes its socket as it goes.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::filesystem::exists(socket) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(std::filesystem::exists(socket)) << socket << " still there: the server outlived its program";
}

TEST(XvfbProcess, AServerThatCannotStartLeavesNoProcessAndSaysSo) {
  XvfbProcess server;
  std::string error;
  // A screen Xvfb refuses: it exits before it writes a display number.
  EXPECT_FALSE(startXvfb({"-screen", "0", "notasize"}, server, error));
  EXPECT_EQ(server.pid, -1);
  EXPECT_TRUE(server.display.empty());
  EXPECT_NE(error.find("did not become ready"), std::string::npos) << error;
}

}  // namespace
}  // namespace lmx::peers
