// A skin's two slots with load/save companions over one folder, in the
// plug-in editor under a private X server: Debian's LSP delay compensator,
// given a delay of its own in the first slot, is saved with that slot's
// "Save As..." and loaded into the second slot through its "Select" menu,
// where it delays an impulse as the first one does. The first slot's menu,
// opened by an XTest right click, is kept as a screenshot
// (<build>/screenshots/slot-load-save-menu.png); the choices themselves go
// through the menu's tracking seam and the scripted file dialog.
#include "HostingFixtures.h"
#include "HostedBlocks.h"
#include "SkinX11TestSupport.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include "Wicker/AppEngine/CCustomActionWrapper.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/Dialogs/CScriptedFileDialogService.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/Hosting/Menu/CSlotLoadSave.h"
#include "Wicker/Hosting/Menu/CSlotMenuCustomAction.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include "SlotX11Fixtures.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace lmx::hosting_test {
namespace {

using namespace Wicker;
using AppEngine::Testing::SX11Session;
using AppEngine::Testing::WaitFor;
using platform::gui::controls::MenuItem;
using platform::gui::controls::MenuPath;
using platform::gui::test::mappedTopLevels;
namespace fs = std::filesystem;

/// The items under the path of texts, and the path's positions; null when
/// a text is not there.
const std::vector<MenuItem>* Find(const std::vector<MenuItem>& items, const std::vector<std::string>& texts,
                                  MenuPath* path = nullptr) {
  const std::vector<MenuItem>* level = &items;
  for (const std::string& text : texts) {
    const std::vector<MenuItem>* next = nullptr;
    for (std::size_t i = 0; i < level->size() && next == nullptr; ++i)
      if (!(*level)[i].separator && (*level)[i].text == text) {
        if (path != nullptr)
          path->push_back(static_cast<int>(i));
        next = &(*level)[i].submenu;
      }
    if (next == nullptr)
      return nullptr;
    level = next;
  }
  return level;
}

/// The hosted plug-in of a slot's property, or null.
Audio::Plugin::IAudioPlugin* HostedOf(Runtime::IDynamicObject* property) {
  auto* p = Runtime::GetInterface<DataModel::IConstCaptureCustomProperty>(property);
  if (p == nullptr)
    return nullptr;
  const auto* value = static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(
      p->GetValue().GetInterface(Runtime::TTypeInfo<Audio::PluginHost::IAudioPluginPropertyValue>::GetId()));
  return value != nullptr && value->GetPlugin() != nullptr ? &value->GetPlugin()->Get() : nullptr;
}

/// The first 256 samples of the plug-in's answer to a unit impulse.
std::vector<float> ImpulseResponse(Audio::Plugin::IAudioPlugin& plugin) {
  constexpr int kLength = 256;
  auto& processor = plugin.GetAudioProcessor();
  processor.Init(48000.0, initParams(kLength, 1, 1));
  Streams in(1, kLength), out(1, kLength);
  in.at(0, 0) = 1.0f;
  process(processor, &in, &out, kLength);
  std::vector<float> response;
  for (int k = 0; k < kLength; ++k)
    response.push_back(out.at(0, k));
  return response;
}

/// The picture of the mapped top-level window whose title holds `name`;
/// empty while there is none.
platform::gui::SharedImage WindowTitled(Display* d, const std::string& name) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0)
    return {};
  platform::gui::SharedImage shot;
  for (unsigned i = 0; i < count && shot.width() == 0; ++i) {
    XWindowAttributes a{};
    char* title = nullptr;
    if (XGetWindowAttributes(d, children[i], &a) == 0 || a.map_state != IsViewable ||
        XFetchName(d, children[i], &title) == 0 || title == nullptr)
      continue;
    if (std::string(title).find(name) != std::string::npos && a.width > 0 && a.height > 0)
      shot = GrabScreen(d, std::max(a.x, 0), std::max(a.y, 0), a.width, a.height);
    XFree(title);
  }
  if (children != nullptr)
    XFree(children);
  return shot;
}

/// Whether two pictures are the same size and pixels.
bool SamePicture(const platform::gui::SharedImage& a, const platform::gui::SharedImage& b) {
  if (a.width() != b.width() || a.height() != b.height())
    return false;
  for (int y = 0; y < a.height(); ++y)
    if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y)))
      return false;
  return true;
}

int PeakAt(const std::vector<float>& response) {
  return static_cast<int>(
      std::max_element(response.begin(), response.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
      response.begin());
}

TEST(SlotLoadSaveX11, APluginSavedWithSaveAsLoadsBackThroughSelectIntoTheOtherSlotAndSoundsTheSame) {
  const std::string delay = std::string(kLspFolder) + "comp-delay-mono.so";
  LMX_REQUIRE_PEER(delay);
  keepPeerMapped(delay);
  lmx::test::TempFolder folder{"slot-load-save"};
  const std::string saved = folder.path() + "/Delayed.slot";
  SX11Session x;
  ASSERT_TRUE(x.Start("slot-load-save-x11"));

  GUI::Dialogs::CScriptedFileDialogService dialogs;
  GUI::Dialogs::IFileDialogService* previousDialogs = nullptr;
  GUI::CPopupMenu::TTracker previousTracker;
  bool tracking = false;
  // After what its release puts back, so that it ends first.
  SlotEditorHost slotHost(x);
  slotHost.beforeRelease = [&] {
    XTestFakeKeyEvent(x.peer, XKeysymToKeycode(x.peer, XK_Escape), True, 0);
    XTestFakeKeyEvent(x.peer, XKeysymToKeycode(x.peer, XK_Escape), False, 0);
    XFlush(x.peer);
  };
  slotHost.onUiRelease = [&] {
    if (tracking)
      GUI::CPopupMenu::SetTracker(previousTracker);
    if (previousDialogs != nullptr)
      GUI::Dialogs::SetFileDialogService(previousDialogs);
  };
  bool opened = false;
  ASSERT_TRUE(x.On([&] {
    opened = slotHost.Open("slot-load-save.xml", "Slot load and save host", 320,
                           [&](auto& gui) { gui.SetSkinDefinition("SLOT_FOLDER", folder.path().c_str()); });
  }));
  ASSERT_TRUE(opened) << "the load/save skin did not load in the editor";
  const auto find = [&](const char* id) { return slotHost.Find(id); };
  const auto slotOf = [&](const char* id) -> Audio::PluginHost::CSlotMenuCustomAction* {
    auto* wrapper = dynamic_cast<AppEngine::CCustomActionWrapper*>(
        Runtime::GetInterface<DataModel::Objects::IConstAction>(find(id)));
    return wrapper != nullptr ? dynamic_cast<Audio::PluginHost::CSlotMenuCustomAction*>(wrapper->GetCustomAction())
                              : nullptr;
  };

  // The delay compensator into the first slot, with a delay of its own.
  Audio::VSTHost::CVSTPluginPropertyValue value;
  ASSERT_TRUE(value.LoadPlugin(delay, 0));
  Audio::PluginHost::CSlotMenuCustomAction* first = nullptr;
  Audio::PluginHost::CSlotMenuCustomAction* second = nullptr;
  float setDelay = 0.0f;
  ASSERT_TRUE(x.On([&] {
    first = slotOf("slot_menu");
    second = slotOf("slot_menu2");
    auto* property = Runtime::GetInterface<DataModel::ICaptureCustomProperty>(find("dsp.input_property1"));
    ASSERT_NE(property, nullptr);
    property->BeginCapture();
    property->SetValue(value);
    property->EndCapture();
    Audio::Plugin::IAudioPlugin* hosted = HostedOf(find("dsp.input_property1"));
    ASSERT_NE(hosted, nullptr);
    auto& param = hosted->GetAudioProcessor().GetParams().GetItem(3);
    // A delay the first 256 samples show (the parameter spans 10000 samples).
    setDelay = std::fabs(param.GetValue() - 0.01) < 1e-6 ? 0.02f : 0.01f;
    param.SetValue(setDelay);
  }));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first->GetLoadSave(), nullptr) << "the slot made no load/save companions";
  ASSERT_NE(second->GetLoadSave(), nullptr);
  EXPECT_EQ(first->GetLoadSave()->GetMenuKey(), second->GetLoadSave()->GetMenuKey());
  EXPECT_EQ(Audio::PluginHost::CSlotLoadSave::SharedMenuCount(), 1) << "one directory menu for both slots";

  // The choices through the menu's seam: the item named by choice, and the
  // menu's items kept.
  std::vector<std::string> choice;
  std::vector<MenuItem> shown;
  const GUI::CPopupMenu::TTracker seam = [&](platform::gui::UiThread&, std::vector<MenuItem> items, std::int32_t,
                                             std::int32_t) {
    shown = std::move(items);
    std::optional<MenuPath> path;
    MenuPath found;
    if (!choice.empty() && Find(shown, choice, &found) != nullptr)
      path = found;
    return path;
  };
  ASSERT_TRUE(x.On([&] {
    previousDialogs = GUI::Dialogs::SetFileDialogService(&dialogs);
    previousTracker = GUI::CPopupMenu::SetTracker(seam);
    tracking = true;
  }));

  // "Save As..." on the first slot writes the chosen file.
  choice = {"Save As..."};
  dialogs.AnswerPath(saved);
  ASSERT_TRUE(x.On([&] { first->Execute(); }));
  ASSERT_NE(Find(shown, {"Save As..."}), nullptr) << "no Save As... in the loaded slot's menu";
  ASSERT_TRUE(fs::exists(saved)) << "nothing saved";
  ASSERT_TRUE(x.On([&] { GUI::CPopupMenu::SetTracker(previousTracker); }));
  tracking = false;
  // What the user sees: an XTest right click on the skin opens the first
  // slot's menu, with "Save As..." and "Select" (listing the file now).
  const unsigned long native = x.NativeOf(slotHost.host.get());
  ASSERT_NE(native, 0u);
  int hx = 0, hy = 0;
  ::Window child = 0;
  XTranslateCoordinates(x.peer, native, DefaultRootWindow(x.peer), 0, 0, &hx, &hy, &child);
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
  const platform::gui::SharedImage shot =
      GrabScreen(x.peer, 0, 0, std::min(screen.width, 640), std::min(screen.height, 480));
  EXPECT_TRUE(AppEngine::Testing::SaveScreenshot(shot, "slot-load-save-menu.png"));
  XTestFakeMotionEvent(x.peer, -1, screen.width - 4, screen.height - 4, 0);
  XTestFakeButtonEvent(x.peer, 1, True, 20);
  XTestFakeButtonEvent(x.peer, 1, False, 20);
  XFlush(x.peer);
  ASSERT_TRUE(WaitFor([&] { return mappedTopLevels(x.peer) == windowsBefore; })) << "the menu stayed open";

  ASSERT_TRUE(x.On([&] {
    previousTracker = GUI::CPopupMenu::SetTracker(seam);
    tracking = true;
  }));

  // The second slot's "Select" lists the file; choosing it loads the plug-in.
  choice = {"Select", "Delayed"};
  ASSERT_TRUE(x.On([&] { second->Execute(); }));
  const std::vector<MenuItem>* files = Find(shown, {"Select"});
  ASSERT_NE(files, nullptr) << "no Select in the slot's menu";
  ASSERT_EQ(files->size(), 1u);
  EXPECT_EQ((*files)[0].text, "Delayed");
  std::vector<float> original, loaded;
  float loadedDelay = -1.0f;
  ASSERT_TRUE(x.On([&] {
    Audio::Plugin::IAudioPlugin* a = HostedOf(find("dsp.input_property1"));
    Audio::Plugin::IAudioPlugin* b = HostedOf(find("dsp.input_property2"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr) << "the second slot holds no plug-in; the file:\n" << lmx::test::readFile(saved);
    EXPECT_NE(a, b) << "another instance";
    loadedDelay = static_cast<float>(b->GetAudioProcessor().GetParams().GetItem(3).GetValue());
    original = ImpulseResponse(*a);
    loaded = ImpulseResponse(*b);
  }));
  EXPECT_NEAR(loadedDelay, setDelay, 1e-6f);
  ASSERT_EQ(original.size(), loaded.size());
  EXPECT_GT(std::fabs(original[static_cast<std::size_t>(PeakAt(original))]), 0.1f) << "the plug-in let nothing through";
  EXPECT_EQ(PeakAt(loaded), PeakAt(original));
  for (std::size_t k = 0; k < original.size(); ++k)
    ASSERT_NEAR(loaded[k], original[k], 1e-6f) << "sample " << k;

  // Select opened the second slot's editor. LSP's editor draws on a thread of
  // its own and crashes when it is closed in the middle of its first drawing,
  // which the end of this test would do: it ends once the editor has drawn.
  const std::string product = value.GetPlugin()->Get().GetProductInfo().GetName();
  platform::gui::SharedImage last;
  ASSERT_TRUE(WaitFor([&] {
    platform::gui::SharedImage now = WindowTitled(x.peer, product);
    const bool settled = Colours(now) >= 16 && SamePicture(now, last);
    last = std::move(now);
    if (!settled)
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return settled;
  })) << "the selected plug-in's editor did not show, or never stopped drawing";
}

} // namespace
} // namespace lmx::hosting_test
