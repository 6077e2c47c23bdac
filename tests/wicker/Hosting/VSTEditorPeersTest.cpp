// Debian's plug-in editors through the editor adapter, under a private Xvfb,
// in a host window that follows the editor's size: Dragonfly's is polled
// (450 by 345, no sizeWindow), LSP's asks 812 by 210 through sizeWindow.
// Each editor is captured into the build tree's screenshots folder for review.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "HostingFixtures.h"
#include "ThirdPartyPlugins.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "XvfbFixture.h"
#include "platform/vst2/host/EditorHostWindow.h"

namespace Wicker::Audio::VSTHost {
namespace {

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::WindowGeometry;

lmx::peers::XvfbFixture* display(std::string& error) {
  static lmx::peers::XvfbFixture server;
  static std::string startError;
  static const bool started = server.start(startError);
  error = startError;
  return started ? &server : nullptr;
}

/// Resizes the host window to the editor whenever the editor's size changes.
class FollowSize : public Core::ICommand {
public:
  FollowSize(Audio::Plugin::IPluginEditor& editor, EditorHostWindow& window) : mEditor(editor), mWindow(window) {}
  void Execute() override {
    const Core::C2DSize size = mEditor.GetSize();
    if (size.GetWidth() > 0 && size.GetHeight() > 0)
      mWindow.resize(size.GetWidth(), size.GetHeight());
    ++changes;
  }
  int changes = 0;

private:
  Audio::Plugin::IPluginEditor& mEditor;
  EditorHostWindow& mWindow;
};

struct Peer {
  const char* label;
  const char* path;
  int width, height;
  bool polled;
};

class VSTEditorPeers : public ::testing::TestWithParam<Peer> {};

TEST_P(VSTEditorPeers, TheEditorOpensInOurWindowAtItsSize) {
  const Peer& peer = GetParam();
  LMX_REQUIRE_PEER(peer.path);
  lmx::hosting_test::keepPeerMapped(peer.path);
  std::string error;
  ASSERT_NE(display(error), nullptr) << error;
  [[maybe_unused]] lmx::peers::ThirdPartyAllocations exempt;
  auto plugin = LoadVSTPlugin(peer.path, 0, &error);
  ASSERT_TRUE(plugin) << error;
  Audio::Plugin::IPluginEditor* editor = plugin->GetEditor();
  ASSERT_TRUE(editor);
  auto window = EditorHostWindow::create(640, 480, peer.label, error);
  ASSERT_TRUE(window) << error;
  FollowSize follow(*editor, *window);
  editor->GetSizeChangedEvent()->AddListener(&follow);
  platform::os::MessageQueue queue;
  EXPECT_TRUE(editor->Open(reinterpret_cast<void*>(window->windowId())));
  {
    CVSTEditorIdleTimer idle(*editor, queue);
    // About a second of 50 ms idles, the window's events handled between.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    while (std::chrono::steady_clock::now() < until) {
      queue.pump(std::chrono::milliseconds(10));
      window->pump();
    }
  }
  EXPECT_EQ(editor->GetSize().GetWidth(), peer.width);
  EXPECT_EQ(editor->GetSize().GetHeight(), peer.height);
  EXPECT_EQ(plugin->GetVSTEditor()->IsPollingRect(), peer.polled);
  EXPECT_EQ(plugin->EditorAnnouncesSize(), !peer.polled);
  EXPECT_GE(follow.changes, 1);

  WindowGeometry frame;
  ASSERT_TRUE(window->geometry(window->windowId(), frame));
  EXPECT_EQ(frame.width, peer.width);
  EXPECT_EQ(frame.height, peer.height);
  const auto children = window->children();
  ASSERT_EQ(children.size(), 1u);
  // The editor fills our window from its corner.
  WindowGeometry inside;
  ASSERT_TRUE(window->geometry(children[0], inside));
  EXPECT_TRUE(inside.mapped);
  EXPECT_EQ(inside.x, 0);
  EXPECT_EQ(inside.y, 0);
  EXPECT_EQ(inside.width, peer.width);
  EXPECT_EQ(inside.height, peer.height);
  // The editor's own window: on a screen without a window manager other
  // top-level windows of the plug-in may lie over ours.
  Capture shot;
  ASSERT_TRUE(window->capture(children[0], shot));
  // The editor drew something: more than a handful of colours.
  std::set<std::uint32_t> colours;
  for (std::uint32_t pixel : shot.pixels)
    if (colours.size() < 64)
      colours.insert(pixel);
  EXPECT_GE(colours.size(), 16u);
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(
      EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/hosted-vst2-" + peer.label + ".png"));

  editor->Close();
  window->pump();
  EXPECT_EQ(editor->GetSize().GetWidth(), 0);
  EXPECT_TRUE(window->children().empty());
  editor->GetSizeChangedEvent()->RemoveListener(&follow);
}

const Peer kPeers[] = {
    {"dragonfly-early-reflections", lmx::hosting_test::kDragonflyEarlyReflections, 450, 345, true},
    {"lsp-comp-delay-stereo", "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so", 812, 210, false},
};

INSTANTIATE_TEST_SUITE_P(Debian, VSTEditorPeers, ::testing::ValuesIn(kPeers), [](const auto& info) {
  std::string name = info.param.label;
  for (char& c : name)
    if (c == '-')
      c = '_';
  return name;
});

} // namespace
} // namespace Wicker::Audio::VSTHost
