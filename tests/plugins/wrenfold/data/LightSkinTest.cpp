// wrenfold's light skin in an editor attached to a plug-in core over
// wrenfold's filter, with the core's objects and presets published, on the
// memory back end: it loads with no box (no error in its log), at its
// layout's size, and its controls are the core's: a knob and a read-out
// show the core's value, a value typed into the skin reaches the core, the
// next-preset button loads the next factory preset and the name follows,
// the modified mark shows after an edit until a preset loads, and the
// Bypass switch shows the core's state.
#include "CoreSkinEditorFixture.h"

#include "CStereoViriro.h"
#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CorePluginObjects.h"
#include "Wicker/PluginGUI/CCorePresetsManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace Wicker::Audio::Plugin {
namespace {

const std::string kData = WRENFOLD_DATA_SOURCE;
const std::string kLightSkin = kData + "/Skins/Light Compact.xml";

class WrenfoldLightSkinTest : public ::testing::Test, protected CCoreSkinEditorFixture {
protected:
  WrenfoldLightSkinTest() : CCoreSkinEditorFixture(kData, "wrenfold-light", 300) {}
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenSkin(kLightSkin)); }
  void TearDown() override { CloseSkin(); }
  template <class T> T* Find(const char* id) {
    return Runtime::GetInterface<T>(gui.GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id));
  }
};

TEST_F(WrenfoldLightSkinTest, LoadsWithoutAMessageAtItsLayoutsSize) {
  EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts().front();
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), kLightSkin) << "no fallback";
  const Core::C2DSize size = gui.GetSkinWidget().GetRootLightWidget().GetSize();
  EXPECT_EQ(size.GetWidth(), 538);
  EXPECT_GE(size.GetHeight(), 100);
  EXPECT_LE(size.GetHeight(), 140);
  EXPECT_EQ(gui.GetSkinWidget().GetSkinDescription(0), "Light Compact");
}

TEST_F(WrenfoldLightSkinTest, TheModifiedMarkShowsOnceAnEditChangedThePreset) {
  auto dotShown = [&] {
    scene.Pump();
    const platform::gui::SharedImage screen = scene.backend_->readback(parent->handle());
    // The preset box in the header: only the mark is teal there.
    int teal = 0;
    for (int y = 10; y < 40; ++y)
      for (int x = 280; x < 455; ++x)
        teal += (screen.pixel(x, y) & 0xFFFFFFu) == 0x2A8C9Cu;
    return teal;
  };
  EXPECT_EQ(dotShown(), 0) << "as loaded";
  Core::ICapture* capture = gui.GetSkinWidget().GetSkinData().GetCapture();
  capture->BeginCapture();
  Find<DataModel::ICaptureParam>("dsp.input4")->SetValue(7.0);
  dynamic_cast<Core::CEventProvider&>(*gui.GetSkinWidget().GetValueChangedEvent()).Notify();
  capture->EndCapture();
  ASSERT_TRUE(gui.IsChangedSincePresetLoaded());
  int shown = 0;
  for (int i = 0; i < 100 && (shown = dotShown()) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(shown, 4) << "the dot";
  // A preset load clears the flag, and the mark goes.
  Find<DataModel::Objects::IConstAction>("NextPreset")->Execute();
  for (int i = 0; i < 100 && (shown = dotShown()) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(shown, 0) << "after a preset load";
  EXPECT_NE(Find<DataModel::Objects::IConstAction>("OpenPresetsMenu"), nullptr);
}

TEST_F(WrenfoldLightSkinTest, TheBypassSwitchShowsTheCoresBypassState) {
  // The switch in the header, right of the name: its track's colour and
  // on which side of it the knob (the panel's white) lies, on one row.
  auto shows = [&](std::uint32_t track, bool knobLeft) {
    for (int i = 0; i < 100; ++i) {
      scene.Pump();
      const platform::gui::SharedImage screen = scene.backend_->readback(parent->handle());
      int n = 0, left = 0, right = 0;
      for (int x = 96; x < 130; ++x) {
        const std::uint32_t p = screen.pixel(x, 24) & 0xFFFFFFu;
        n += p == track;
        (x < 113 ? left : right) += p == 0xFBFAF7u;
      }
      if (n > 4 && (knobLeft ? left > 4 && right == 0 : right > 4 && left == 0))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  // Off and on as the knob's side says: grey with the knob left while
  // processing, teal with the knob right while bypassed.
  EXPECT_TRUE(shows(0xB9B3A8u, true)) << "processing: grey, knob left";
  params->At(0).SetValue(1.0);
  EXPECT_TRUE(shows(0x2A8C9Cu, false)) << "bypassed: teal, knob right";
  params->At(0).SetValue(0.0);
  EXPECT_TRUE(shows(0xB9B3A8u, true)) << "processing again";
}

TEST_F(WrenfoldLightSkinTest, ItsControlsAreTheCoresParameters) {
  // Bypass and the eight inputs, each published once under its index.
  for (int i = 0; i <= 8; ++i) {
    const std::string id = "dsp.input" + std::to_string(i);
    auto* param = Find<DataModel::ICaptureParam>(id.c_str());
    ASSERT_NE(param, nullptr) << id;
    EXPECT_EQ(param->GetValue(), params->GetItem(i).GetValue()) << id;
  }
  // The skin writes Delay: the core has it.
  Find<DataModel::ICaptureParam>("dsp.input4")->SetValue(12.5);
  EXPECT_EQ(params->GetItem(4).GetValue(), 12.5);
  // And what its plug-in slot names: the rate and block size it sets the
  // slot's plug-in up with (a skin without a slot has neither).
  EXPECT_NE(Find<DataModel::IConstCaptureParam>("dsp.sample_rate"), nullptr);
  EXPECT_NE(Find<DataModel::IConstCaptureParam>("dsp.max_block_size"), nullptr);
}

TEST_F(WrenfoldLightSkinTest, TheNextButtonStepsThroughTheFactoryPresetsAndTheNameFollows) {
  auto* next = Find<DataModel::Objects::IConstAction>("NextPreset");
  ASSERT_NE(next, nullptr);
  next->Execute(); // the first factory preset by name, run on the window's thread
  for (int i = 0; i < 200 && gui.GetPresetName() != "Classic Chorus"; ++i) {
    scene.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(gui.GetPresetName(), "Classic Chorus");
  auto* name = Find<DataModel::IConstCaptureString>("current_preset.name");
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->GetValue(), "Classic Chorus");
  EXPECT_EQ(params->GetItem(4).GetValue(), 18.0) << "its Delay";
  // The skin's Delay follows on the model's next refresh.
  auto* delay = Find<DataModel::ICaptureParam>("dsp.input4");
  for (int i = 0; i < 200 && delay->GetValue() != 18.0; ++i) {
    scene.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(delay->GetValue(), 18.0);
}

} // namespace
} // namespace Wicker::Audio::Plugin
