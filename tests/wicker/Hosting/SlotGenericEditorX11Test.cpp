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
#include "SlotX11Fixtures.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lmx::hosting_test {
namespace {

using namespace Wicker;
using AppEngine::Testing::SX11Session;
using AppEngine::Testing::WaitFor;

TEST(SlotGenericEditorX11, APluginWithoutAnEditorShowsTheGenericSkinBoundToItsParameters) {
  Recorder recorder;
  recorder.setHasEditor(false);
  const std::string kGenericSkin = std::string(LMX_WRENFOLD_GENERIC_EDITOR) + "/Generic Editor.xml";
  SX11Session x;
  ASSERT_TRUE(x.Start("slot-generic-editor-x11"));

  SlotEditorHost slotHost(x);
  bool opened = false;
  ASSERT_TRUE(x.On([&] {
    // The shipped skin, as wrenfold's default skin names it in its data folder.
    opened = slotHost.Open("slot-generic-editor.xml", "Slot editor host", 240,
                           [&](auto& gui) { gui.SetSkinDefinition("GENERIC_EDITOR_SKIN", kGenericSkin.c_str()); });
  }));
  ASSERT_TRUE(opened) << "the slot skin did not load in the editor";
  const auto find = [&](const char* id) { return slotHost.Find(id); };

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
