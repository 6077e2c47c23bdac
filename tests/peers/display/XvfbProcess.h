// Starting and stopping one private Xvfb: the one place test code spawns the
// server, so every such server dies with the test program that started it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace lmx::peers {

/// A started server: its process and the display name (":N") it answers on.
struct XvfbProcess {
  pid_t pid = -1;
  std::string display;
};

/// Starts Xvfb on a display number the server picks as free (-displayfd),
/// with `args` after the shared options (-nolisten tcp -noreset), and waits
/// up to 10 s until it accepts clients. Started from the program's main
/// thread, the server is sent SIGTERM when the program dies, even by a
/// crash or SIGKILL, so none outlives a failed test; started from another
/// thread it is not (the kernel ties that signal to the starting thread).
/// False with `error` set, and no process left, when it cannot start.
bool startXvfb(const std::vector<std::string>& args, XvfbProcess& server, std::string& error);

/// Ends the server and reaps it; nothing when it is not running.
void stopXvfb(XvfbProcess& server);

} // namespace lmx::peers
