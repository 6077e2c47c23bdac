// A skin slot in the plug-in editor under a private X server, holding the
// recording plug-in with its editor flag off: "Show Editor" opens the
// generic editor skin wrenfold ships in the slot's window (the plug-in's
// name, then a knob per parameter with its name and value read-out), bound
// both ways to the hosted parameters; emptying the slot closes the window
// and ends the skin editor while the plug-in still lives. Screenshot:
// <build>/screenshots/hosted-slot-generic-editor.png.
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
#include "Wicker/PluginGUI/CHostedPluginSkinEditor.h"
#include "Wicker/Runtime/CDynamicObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lmx::hosting_test {
namespace {

using namespace Wicker;
using AppEngine::Testing::SX11Session;
using AppEngine::Testing::WaitFor;

/// The mapped top-level window whose title starts with prefix, or 0.
::Window FindTitled(Display* d, const std::string& prefix) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  ::Window found = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0)
    return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes a{};
    char* name = nullptr;
    if (XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable &&
        XFetchName(d, children[i], &name) != 0 && name != nullptr) {
      if (std::string(name).rfind(prefix, 0) == 0)
        found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

platform::gui::SharedImage GrabScreen(Display* d, int left, int top, int width, int height) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), left, top, width, height, AllPlanes, ZPixmap);
  if (image == nullptr)
    return {};
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      shot.row(y)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFFu) | 0xFF000000u;
  XDestroyImage(image);
  return shot;
}

std::size_t Colours(const platform::gui::SharedImage& image) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height() && colours.size() < 64; ++y)
    for (int x = 0; x < image.width(); ++x)
      colours.insert(image.row(y)[x] & 0xFFFFFFu);
  return colours.size();
}

TEST(SlotGenericEditorX11, APluginWithoutAnEditorShowsTheGenericSkinBoundToItsParameters) {
  Recorder recorder;
  recorder.setHasEditor(false);
  const std::string kGenericSkin = std::string(LMX_WRENFOLD_GENERIC_EDITOR) + "/Generic Editor.xml";
  SX11Session x;
  ASSERT_TRUE(x.Start("slot-generic-editor-x11"));

  Audio::Plugin::SSkinFolders folders;
  folders.factorySkins = std::string(LMX_HOSTING_SKINS) + "/";
  folders.userSkins = "/nonexistent/user/Skins/";
  folders.defaultSkin = std::string(LMX_HOSTING_SKINS) + "/slot-generic-editor.xml";
  std::unique_ptr<GUI::CGenericWindow> host;
  std::unique_ptr<Audio::Plugin::CAudioPluginSkinGUI> gui;
  platform::gui::Window* parent = nullptr;
  struct Teardown {
    std::function<void()> run;
    ~Teardown() { run(); }
  } teardown{[&] {
    x.On([&] {
      if (gui)
        gui->ReleaseWindows();
      gui.reset();
      if (host)
        host->DestroyWindow();
      host.reset();
      GUI::CWidgetAdapter::CollectGone();
    });
  }};
  bool opened = false;
  ASSERT_TRUE(x.On([&] {
    host = std::make_unique<GUI::CGenericWindow>();
    host->SetFlags(GUI::CGenericWindow::kFlagTitleBar | GUI::CGenericWindow::kFlagClose);
    host->SetTitle("Slot editor host");
    host->SetSize(Core::C2DSize(240, 60));
    if (!host->Create(0))
      return;
    host->SetVisible(true);
    parent = GUI::FindWindow(host->GetHandle());
    gui = std::make_unique<Audio::Plugin::CAudioPluginSkinGUI>(folders);
    // The shipped skin, as wrenfold's default skin names it in its data folder.
    gui->SetSkinDefinition("GENERIC_EDITOR_SKIN", kGenericSkin.c_str());
    opened = parent != nullptr && gui->Open(parent) && gui->GetSkinWidget().IsOpened();
  }));
  ASSERT_TRUE(opened) << "the slot skin did not load in the editor";
  const auto find = [&](const char* id) {
    return gui->GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id);
  };

  Audio::VSTHost::CVSTPluginPropertyValue value;
  ASSERT_TRUE(value.LoadPlugin(recorder.path(), 0));
  ASSERT_EQ(value.GetPlugin()->Get().GetEditor(), nullptr) << "the recorder still has an editor of its own";
  const std::string product = value.GetPlugin()->Get().GetProductInfo().GetName();
  Audio::PluginHost::CLoadAudioPluginAction* slot = nullptr;
  ASSERT_TRUE(x.On([&] {
    auto* property = Runtime::GetInterface<DataModel::ICaptureCustomProperty>(find("dsp.input_property1"));
    auto* show = Runtime::GetInterface<DataModel::ICaptureParam>(find("slot_show_editor"));
    ASSERT_NE(property, nullptr);
    ASSERT_NE(show, nullptr);
    for (const auto& [id, at] : {std::pair{"slot_editor_x", 300.0}, std::pair{"slot_editor_y", 120.0}}) {
      auto* position = Runtime::GetInterface<DataModel::ICaptureParam>(find(id));
      ASSERT_NE(position, nullptr);
      position->SetValue(at);
    }
    property->BeginCapture();
    property->SetValue(value);
    property->EndCapture();
    show->BeginCapture();
    show->SetValue(1.0);
    show->EndCapture();
    auto* wrapper = dynamic_cast<AppEngine::CCustomActionWrapper*>(
        Runtime::GetInterface<DataModel::Objects::IConstAction>(find("slot_menu")));
    auto* custom = wrapper != nullptr
                       ? dynamic_cast<Audio::PluginHost::CSlotMenuCustomAction*>(wrapper->GetCustomAction())
                       : nullptr;
    if (custom != nullptr)
      slot = &custom->GetAction();
  }));
  ASSERT_NE(slot, nullptr);
  const std::string title = "Slot 1: " + product;
  ::Window window = 0;
  ASSERT_TRUE(WaitFor([&] { return (window = FindTitled(x.peer, title)) != 0; })) << "no window titled " << title;

  // The slot made one skin editor over the plug-in, with the shipped skin.
  Audio::Plugin::CHostedPluginSkinEditor* editor = nullptr;
  Audio::Plugin::IAudioPlugin* hosted = nullptr;
  ASSERT_TRUE(x.On([&] {
    editor = dynamic_cast<Audio::Plugin::CHostedPluginSkinEditor*>(slot->GetSkinEditor());
    hosted = value.GetPlugin() != nullptr ? &value.GetPlugin()->Get() : nullptr;
  }));
  ASSERT_NE(editor, nullptr);
  const auto inEditor = [&](const std::string& id) {
    return editor->GetGUI().GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id.c_str());
  };
  // The skin's size: four knobs of 64 units with 4 between, 10 around.
  Core::C2DSize size;
  std::string skinFile;
  ASSERT_TRUE(x.On([&] {
    size = editor->GetPluginEditor()->GetSize();
    skinFile = editor->GetGUI().GetSkinFile();
  }));
  EXPECT_EQ(skinFile, kGenericSkin);
  EXPECT_EQ(size.GetWidth(), 10 + 4 * 64 + 3 * 4 + 10);

  // Each parameter's name string and knob, under the recorder's names.
  const char* const names[] = {"Gain", "Mix", "Time", "Depth"};
  ASSERT_TRUE(x.On([&] {
    for (int i = 0; i < 4; ++i) {
      auto* name =
          Runtime::GetInterface<DataModel::IConstCaptureString>(inEditor("dsp.input_name" + std::to_string(i)));
      ASSERT_NE(name, nullptr) << i;
      EXPECT_STREQ(name->GetValue(), names[i]);
      EXPECT_NE(Runtime::GetInterface<DataModel::ICaptureParam>(inEditor("dsp.input" + std::to_string(i))), nullptr)
          << i;
    }
    EXPECT_EQ(inEditor("dsp.input4"), nullptr);
  }));

  // What the user sees: the generic skin fills the slot's window.
  XWindowAttributes a{};
  ASSERT_NE(XGetWindowAttributes(x.peer, window, &a), 0);
  EXPECT_EQ(a.width, size.GetWidth());
  EXPECT_EQ(a.height, size.GetHeight());
  int ex = 0, ey = 0;
  ::Window child = 0;
  XTranslateCoordinates(x.peer, window, DefaultRootWindow(x.peer), 0, 0, &ex, &ey, &child);
  platform::gui::SharedImage shot;
  EXPECT_TRUE(WaitFor([&] {
    shot = GrabScreen(x.peer, ex, ey, a.width, a.height);
    return shot.width() > 0 && Colours(shot) >= 16;
  })) << "the generic editor drew "
      << Colours(shot) << " colours";
  EXPECT_TRUE(AppEngine::Testing::SaveScreenshot(shot, "hosted-slot-generic-editor.png"));

  // The skin's knob moves the hosted parameter; the plug-in's own change
  // (no notification) shows on the skin within a few ticks.
  ASSERT_TRUE(x.On([&] {
    auto* mix = Runtime::GetInterface<DataModel::ICaptureParam>(inEditor("dsp.input1"));
    mix->BeginCapture();
    mix->SetValue(0.8 * (mix->GetInfo()->GetMax() - mix->GetInfo()->GetMin()) + mix->GetInfo()->GetMin());
    mix->EndCapture();
  }));
  auto& params = hosted->GetAudioProcessor().GetParams();
  const double mixRange = params.GetItem(1).GetInfo()->GetMax() - params.GetItem(1).GetInfo()->GetMin();
  EXPECT_NEAR((params.GetItem(1).GetValue() - params.GetItem(1).GetInfo()->GetMin()) / mixRange, 0.8, 1e-3);
  const double timeMin = params.GetItem(2).GetInfo()->GetMin(), timeMax = params.GetItem(2).GetInfo()->GetMax();
  hosted->GetAudioProcessor().SetParameter(2, timeMin + 0.75 * (timeMax - timeMin));
  double shown = 0.0;
  EXPECT_TRUE(WaitFor([&] {
    x.On([&] { shown = Runtime::GetInterface<DataModel::IConstCaptureParam>(inEditor("dsp.input2"))->GetValue(); });
    return std::abs(shown - (timeMin + 0.75 * (timeMax - timeMin))) < 1e-3 * (timeMax - timeMin);
  })) << shown;

  // Emptied: the window goes, and the skin editor with it.
  ASSERT_TRUE(x.On([&] {
    auto* property = Runtime::GetInterface<DataModel::ICaptureCustomProperty>(find("dsp.input_property1"));
    property->BeginCapture();
    property->SetValue(Audio::VSTHost::CVSTPluginPropertyValue());
    property->EndCapture();
  }));
  EXPECT_TRUE(WaitFor([&] { return FindTitled(x.peer, title) == 0; })) << "the slot's window stayed";
  ASSERT_TRUE(x.On([&] { EXPECT_EQ(slot->GetSkinEditor(), nullptr); }));
}

} // namespace
} // namespace lmx::hosting_test
