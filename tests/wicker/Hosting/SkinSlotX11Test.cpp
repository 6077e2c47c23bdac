// The fixture slot skin in the plug-in editor itself, under a private X
// server: the editor's own registration makes "load_plugin_action" a slot,
// Debian's Dragonfly Room set into the slot's property shows its editor in
// the slot's window, closing the editor's window closes that window and
// opening the editor again reopens it, an XTest drag on the hosted editor
// while the slot learns maps its knob onto the skin's first mapping control
// and a second drag moves that control, and an XTest right click on the skin
// opens the slot's menu. Screenshots: <build>/screenshots/
// skin-slot-dragonfly-room.png (the hosted editor) and skin-slot-menu.png
// (the skin with the slot's menu over it).
#include "HostingFixtures.h"
#include "SkinX11TestSupport.h"

#include "Wicker/AppEngine/CCustomActionWrapper.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/Hosting/Menu/CSlotMenuCustomAction.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/Runtime/CDynamicObject.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include "SlotX11Fixtures.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace lmx::hosting_test {
namespace {

using namespace Wicker;
using AppEngine::Testing::SX11Session;
using AppEngine::Testing::WaitFor;

using platform::gui::test::mappedTopLevels;

/// Keeps the GL driver Dragonfly's editor brought in mapped to the end, so
/// that the leak check names it (and its suppression applies) after Mesa
/// unloaded it with the editor's connection.
void PinGlDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        if (name != nullptr && (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libgallium") != nullptr))
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

/// Dragonfly Room's "Size" knob in its editor.
constexpr int kKnobX = 222, kKnobY = 176;

/// A press at (x, y) of the window, dragged up by rise pixels in steps.
void Drag(Display* d, ::Window w, int x, int y, int rise) {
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

TEST(SkinSlotX11, TheEditorsSlotShowsDragonflyRoomFollowsTheEditorsWindowLearnsADragAndOpensItsMenu) {
  const char* room = kDragonflyRoom;
  LMX_REQUIRE_PEER(room);
  keepPeerMapped(room);
  SX11Session x;
  ASSERT_TRUE(x.Start("skin-slot-x11"));
  int event = 0, error = 0, major = 0, minor = 0;
  ASSERT_TRUE(XTestQueryExtension(x.peer, &event, &error, &major, &minor));

  SlotEditorHost slotHost(x);
  // A menu left open would hold the UI thread.
  slotHost.beforeRelease = [&] {
    XTestFakeKeyEvent(x.peer, XKeysymToKeycode(x.peer, XK_Escape), True, 0);
    XTestFakeKeyEvent(x.peer, XKeysymToKeycode(x.peer, XK_Escape), False, 0);
    XFlush(x.peer);
  };
  bool opened = false;
  ASSERT_TRUE(x.On([&] { opened = slotHost.Open("slot.xml", "Slot editor host", 240); }));
  ASSERT_TRUE(opened) << "the slot skin did not load in the editor";
  auto& gui = slotHost.gui;
  platform::gui::Window* parent = slotHost.parent;
  const auto find = [&](const char* id) { return slotHost.Find(id); };

  // The plug-in into the slot's property, its editor asked for, as the
  // slot's menu and the host's state would do.
  Audio::VSTHost::CVSTPluginPropertyValue value;
  ASSERT_TRUE(value.LoadPlugin(room, 0));
  const std::string product = value.GetPlugin()->Get().GetProductInfo().GetName();
  std::string name;
  double loaded = 0.0;
  ASSERT_TRUE(x.On([&] {
    auto* property = Runtime::GetInterface<DataModel::ICaptureCustomProperty>(find("dsp.input_property1"));
    auto* show = Runtime::GetInterface<DataModel::ICaptureParam>(find("slot_show_editor"));
    ASSERT_NE(property, nullptr);
    ASSERT_NE(show, nullptr);
    // Placed beside the editor's window, where nothing covers it.
    for (const auto& [id, at] : {std::pair{"slot_editor_x", 300.0}, std::pair{"slot_editor_y", 120.0}}) {
      auto* position = Runtime::GetInterface<DataModel::ICaptureParam>(find(id));
      ASSERT_NE(position, nullptr);
      position->BeginCapture();
      position->SetValue(at);
      position->EndCapture();
    }
    property->BeginCapture();
    property->SetValue(value);
    property->EndCapture();
    show->BeginCapture();
    show->SetValue(1.0);
    show->EndCapture();
    name = Runtime::GetInterface<DataModel::IConstCaptureString>(find("slot_name"))->GetValue();
    loaded = Runtime::GetInterface<DataModel::IConstCaptureParam>(find("slot_loaded"))->GetValue();
  }));
  EXPECT_EQ(name, product);
  EXPECT_EQ(loaded, 1.0);
  const std::string title = "Slot 1: " + product;
  ::Window editor = 0;
  ASSERT_TRUE(WaitFor([&] { return (editor = FindTitled(x.peer, title)) != 0; })) << "no window titled " << title;

  // What the user sees: Dragonfly's own drawing in the slot's window.
  XWindowAttributes a{};
  ASSERT_NE(XGetWindowAttributes(x.peer, editor, &a), 0);
  int ex = 0, ey = 0;
  ::Window child = 0;
  XTranslateCoordinates(x.peer, editor, DefaultRootWindow(x.peer), 0, 0, &ex, &ey, &child);
  platform::gui::SharedImage shot;
  EXPECT_TRUE(WaitFor([&] {
    shot = GrabScreen(x.peer, ex, ey, a.width, a.height);
    return shot.width() > 0 && Colours(shot) >= 48;
  })) << "the hosted editor drew "
      << Colours(shot) << " colours";
  EXPECT_GT(a.width, 300);
  PinGlDriver();
  EXPECT_TRUE(AppEngine::Testing::SaveScreenshot(shot, "skin-slot-dragonfly-room.png"));

  // The editor's window goes (the host closes the editor): the skin
  // widget's window is destroyed and the slot's window closes with it; the
  // editor opened again makes the skin widget's window again, and the
  // slot's window opens again.
  ASSERT_TRUE(x.On([&] { gui->Close(); }));
  EXPECT_TRUE(WaitFor([&] { return FindTitled(x.peer, title) == 0; })) << "the slot's window stayed";
  ASSERT_TRUE(x.On([&] { opened = gui->Open(parent); }));
  ASSERT_TRUE(opened);
  ASSERT_TRUE(WaitFor([&] { return (editor = FindTitled(x.peer, title)) != 0; }))
      << "the slot's window did not come back";

  // Learning maps the knob the user drags first onto the skin's first
  // mapping control; a second drag moves that control.
  Audio::PluginHost::CLoadAudioPluginAction* slot = nullptr;
  ASSERT_TRUE(x.On([&] {
    auto* wrapper = dynamic_cast<AppEngine::CCustomActionWrapper*>(
        Runtime::GetInterface<DataModel::Objects::IConstAction>(find("slot_menu")));
    auto* custom = wrapper != nullptr
                       ? dynamic_cast<Audio::PluginHost::CSlotMenuCustomAction*>(wrapper->GetCustomAction())
                       : nullptr;
    if (custom != nullptr) {
      slot = &custom->GetAction();
      slot->StartLearning();
    }
  }));
  ASSERT_NE(slot, nullptr) << "the skin's slot is not the editor's slot action";
  std::size_t mapped = 0;
  bool learnt = false;
  // A press may arrive before the editor takes input: tried a few times.
  for (int tries = 0; tries < 3 && !learnt; ++tries) {
    Drag(x.peer, editor, kKnobX, kKnobY, 40);
    learnt = WaitFor([&] {
      x.On([&] { mapped = slot->GetMappedParameterCount(); });
      return mapped == 1;
    });
  }
  ASSERT_TRUE(learnt) << "no hosted parameter was learnt";
  const auto control = [&] {
    double v = 0.0;
    x.On([&] { v = Runtime::GetInterface<DataModel::IConstCaptureParam>(find("slot_control0"))->GetValue(); });
    return v;
  };
  std::string controlName;
  ASSERT_TRUE(x.On([&] {
    EXPECT_FALSE(slot->IsLearning());
    controlName = Runtime::GetInterface<DataModel::IConstCaptureString>(find("slot_control0_name"))->GetValue();
  }));
  EXPECT_NE(controlName, "Unassigned");
  const double before = control();
  double after = before;
  bool moved = false;
  for (int tries = 0; tries < 3 && !moved; ++tries) {
    Drag(x.peer, editor, kKnobX, kKnobY, 40);
    moved = WaitFor([&] { return (after = control()) > before; });
  }
  EXPECT_TRUE(moved) << before << " -> " << after;

  // A right click on the skin opens the slot's menu over it.
  const unsigned long native = x.NativeOf(slotHost.host.get());
  ASSERT_NE(native, 0u);
  int hx = 0, hy = 0;
  XTranslateCoordinates(x.peer, native, DefaultRootWindow(x.peer), 0, 0, &hx, &hy, &child);
  // The host above the slot's window, so the menu shows over the skin.
  XRaiseWindow(x.peer, native);
  XSync(x.peer, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const int windowsBefore = mappedTopLevels(x.peer);
  XTestFakeMotionEvent(x.peer, -1, hx + 30, hy + 30, 0);
  XTestFakeButtonEvent(x.peer, 3, True, 0);
  XTestFakeButtonEvent(x.peer, 3, False, 20);
  XFlush(x.peer);
  ASSERT_TRUE(WaitFor([&] { return mappedTopLevels(x.peer) > windowsBefore; })) << "no menu opened";
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  XWindowAttributes screen{};
  ASSERT_NE(XGetWindowAttributes(x.peer, DefaultRootWindow(x.peer), &screen), 0);
  const int left = std::max(0, hx - 10), top = std::max(0, hy - 10);
  const platform::gui::SharedImage menu =
      GrabScreen(x.peer, left, top, std::min(screen.width - left, 480), std::min(screen.height - top, 420));
  EXPECT_GT(Colours(menu), 3u);
  EXPECT_TRUE(AppEngine::Testing::SaveScreenshot(menu, "skin-slot-menu.png"));
  // A click away from it closes it.
  XTestFakeMotionEvent(x.peer, -1, screen.width - 4, screen.height - 4, 0);
  XTestFakeButtonEvent(x.peer, 1, True, 20);
  XTestFakeButtonEvent(x.peer, 1, False, 20);
  XFlush(x.peer);
  EXPECT_TRUE(WaitFor([&] { return mappedTopLevels(x.peer) == windowsBefore; })) << "the menu stayed open";
}

} // namespace
} // namespace lmx::hosting_test
