#pragma once
// What the tests of plug-in editors in the test host share: the program's
// one private X server, a module loaded into a host, a host's editor window
// on the server, and waiting for a condition. Every editor test of a
// program uses the same server: a second one would split the program's
// windows between two displays.
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>

#include <XvfbFixture.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace lmx::test {

/// The program's private X server, started on first use ($DISPLAY points at
/// it) with a screen of width × height (the first call's size holds); null
/// with a test failure added when it cannot start.
lmx::peers::XvfbFixture* privateServer(int width = 1280, int height = 1024);

/// The module at path loaded into host; null with a test failure (the
/// loader's error) when it does not load.
std::unique_ptr<platform::vst2::host::Plugin> loadModule(const char* path, platform::vst2::host::HostHandler& host);

/// A host's editor window of width × height titled title on $DISPLAY; null
/// with a test failure when it cannot be made.
std::unique_ptr<platform::vst2::host::EditorHostWindow> makeHost(int width, int height, const std::string& title);

/// Polls done every step until it holds or limit has passed; done's last
/// answer, asked once more after the limit.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit,
             std::chrono::milliseconds step = std::chrono::milliseconds(10));

} // namespace lmx::test
