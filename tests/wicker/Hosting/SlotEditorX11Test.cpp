// A skin slot with Debian's Dragonfly Room in it, under a private X server:
// the show-editor parameter opens the plug-in's own editor in the slot's
// editor window (sized to the editor, owned by the host's window; a
// screenshot goes to <build>/screenshots/hosted-slot-dragonfly-room.png),
// and XTest drags on the editor's knob, once to learn it and once more,
// move the skin control it was mapped to.
#include "X11TestSupport.h"

#include "NativeWidgetTestObjects.h"
#include "SlotFixtures.h"
#include "ThirdPartyPlugins.h"
#include "Wicker/Hosting/GUI/CPluginEditorWindow.h"

#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <thread>

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace lmx::hosting_test {
namespace {

using Audio::PluginHost::CPluginEditorWindow;
using platform::gui::test::privateServer;
using platform::gui::test::waitUntil;
using platform::gui::test::X11Ui;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;

class SlotEditorX11 : public SlotTest {
protected:
  SlotEditorX11() {
    for (const char* id : {"show_editor", "hpos", "vpos"})
      AddParam(id, 1e8);
    attributes.SetAttribute("plugin_show_editor_param_id", "show_editor");
    attributes.SetAttribute("plugin_editor_h_position_param_id", "hpos");
    attributes.SetAttribute("plugin_editor_v_position_param_id", "vpos");
    attributes.SetAttribute("display_prefix", "Slot 2: ");
    params["alive"]->SetValue(1.0);
    params["hpos"]->SetValue(60.0);
    params["vpos"]->SetValue(40.0);
  }
  /// A press at (x, y) of the window, dragged up by rise pixels in steps.
  static void Drag(Display* d, ::Window w, int x, int y, int rise) {
    int rx = 0, ry = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(d, -1, rx, ry, 0);
    XTestFakeButtonEvent(d, 1, True, 20);
    for (int i = 1; i <= 10; ++i)
      XTestFakeMotionEvent(d, -1, rx, ry - rise * i / 10, 20);
    XTestFakeButtonEvent(d, 1, False, 20);
    XSync(d, False);
  }
};

TEST_F(SlotEditorX11, DragonflyRoomShowsItsEditorInTheSlotWindowAndADragMovesTheMappedControl) {
  const char* room = lmx::peers::kDragonflyRoomReverb;
  LMX_REQUIRE_PEER(room);
  keepPeerMapped(room);
  ASSERT_TRUE(privateServer());
  [[maybe_unused]] lmx::peers::ThirdPartyAllocations exempt;
  std::string error;
  auto host = EditorHostWindow::create(200, 100, "slot host", error);
  ASSERT_TRUE(host) << error;

  X11Ui x;
  // The plug-in's editor allocates on the UI thread too (its own display
  // connection); those are its own, not ours.
  std::optional<lmx::peers::ThirdPartyAllocations> exemptOnUi;
  ASSERT_TRUE(x.run([&] { exemptOnUi.emplace(); }));
  platform::gui::Window* root = nullptr;
  auto slotWidget = std::make_unique<Testing::CTestChildWidget>();
  std::unique_ptr<Audio::PluginHost::CPluginEditorWindowFactory> widget;
  Audio::VSTHost::CVSTPluginPropertyValue value;
  preferences.connect(value);
  ASSERT_TRUE(value.LoadPlugin(room, 0));
  std::string productName = value.GetPlugin()->Get().GetProductInfo().GetName();
  ASSERT_TRUE(x.run([&] {
    // The host's window holds our editor's root, which holds the slot.
    platform::gui::ClassRegistry::add({"SlotTestEditor", 0, 0xFF404040u});
    platform::gui::CreateParams p;
    p.className = "SlotTestEditor";
    p.style = platform::gui::ws::kVisible;
    p.bounds = platform::gui::Rect::ofSize(0, 0, 200, 100);
    p.rootKind = platform::gui::RootKind::Embedded;
    p.nativeParent = host->windowId();
    root = platform::gui::Window::create(*x.ui(), p);
    ASSERT_NE(root, nullptr);
    slotWidget->SetPosition(Core::C2DPoint(10, 10));
    slotWidget->SetSize(Core::C2DSize(60, 20));
    ASSERT_TRUE(slotWidget->CreateChildWindow(root, false, false));
    widget = std::make_unique<Audio::PluginHost::CPluginEditorWindowFactory>(slotWidget.get());
    action = Audio::PluginHost::CLoadAudioPluginActionFactory(&lock, &change).Create(attributes);
    ASSERT_TRUE(action->Connect(&model.objects, &thread, nullptr, widget.get()));
    params["show_editor"]->SetValue(1.0);
    action->SetPluginValue(value);
  }));
  // Whatever fails below, the UI thread's objects go on the UI thread.
  struct Teardown {
    std::function<void()> run;
    ~Teardown() { run(); }
  } teardown{[&] {
    x.run([&] {
      if (action)
        action->Disconnect();
      thread.drain();
      action.reset();
      widget.reset();
      slotWidget.reset();
      if (root != nullptr)
        root->destroy();
      exemptOnUi.reset();
    });
    x.stop();
  }};
  CPluginEditorWindow* window = nullptr;
  ASSERT_TRUE(x.run([&] { window = dynamic_cast<CPluginEditorWindow*>(action->GetEditorWindow()); }));
  ASSERT_NE(window, nullptr);

  // The editor opens at its own size (polled: Dragonfly announces none) and
  // the window's client area follows it, where the parameters placed it.
  platform::gui::Rect bounds;
  Core::C2DSize editorSize;
  std::uint64_t native = 0;
  std::string title;
  EXPECT_TRUE(waitUntil(
      [&] {
        x.run([&] {
          if (platform::gui::Window* w = Wicker::GUI::FindWindow(window->GetHandle())) {
            bounds = w->bounds();
            native = x.backend().nativeWindow(w->handle());
            title = w->title();
          }
          editorSize = window->GetEditor()->GetSize();
        });
        return editorSize.GetWidth() > 0 && bounds.width() == editorSize.GetWidth() &&
               bounds.height() == editorSize.GetHeight();
      },
      std::chrono::milliseconds(10000)))
      << bounds.width() << " x " << bounds.height() << " for " << editorSize.GetWidth() << " x "
      << editorSize.GetHeight();
  EXPECT_EQ(bounds.left, 60);
  EXPECT_EQ(bounds.top, 40);
  EXPECT_EQ(title, "Slot 2: " + productName);
  ASSERT_NE(native, 0u);

  // What the user sees: the editor's own drawing fills the window.
  Capture shot;
  ASSERT_TRUE(waitUntil([&] {
    if (!host->capture(native, shot) || shot.width != editorSize.GetWidth())
      return false;
    std::set<std::uint32_t> colours;
    for (std::uint32_t pixel : shot.pixels)
      if (colours.size() < 64)
        colours.insert(pixel & 0xFFFFFFu);
    return colours.size() >= 16;
  }));
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/hosted-slot-dragonfly-room.png"));

  // Learn the knob the user drags first, then drag it once more.
  ASSERT_TRUE(x.run([&] { action->StartLearning(); }));
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const int knobX = LMX_SLOT_KNOB_X, knobY = LMX_SLOT_KNOB_Y;
  // A press may arrive before the editor takes input: tried a few times.
  std::size_t mapped = 0;
  bool learnt = false;
  for (int tries = 0; tries < 3 && !learnt; ++tries) {
    Drag(d, static_cast<::Window>(native), knobX, knobY, 40);
    learnt = waitUntil(
        [&] {
          x.run([&] {
            thread.drain();
            mapped = action->GetMappedParameterCount();
          });
          return mapped == 1;
        },
        std::chrono::milliseconds(3000));
  }
  EXPECT_TRUE(learnt);
  double before = 0.0;
  ASSERT_TRUE(x.run([&] {
    thread.drain();
    EXPECT_FALSE(action->IsLearning());
    before = params["ctl0"]->GetValue();
  }));
  double after = before;
  bool moved = false;
  for (int tries = 0; tries < 3 && !moved; ++tries) {
    Drag(d, static_cast<::Window>(native), knobX, knobY, 40);
    moved = waitUntil(
        [&] {
          x.run([&] {
            thread.drain();
            after = params["ctl0"]->GetValue();
          });
          return after > before;
        },
        std::chrono::milliseconds(3000));
  }
  EXPECT_TRUE(moved) << before << " -> " << after;
  EXPECT_EQ(mapped, 1u);
  XCloseDisplay(d);
}

} // namespace
} // namespace lmx::hosting_test
