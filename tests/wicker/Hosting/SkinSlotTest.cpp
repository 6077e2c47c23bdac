// The fixture slot skin through the skin model factory: "load_plugin_action"
// binds the slot's objects from the model it declares, and the slot's name
// and loaded parameter follow a VST2 plug-in set into its property.
#include "SkinModelFactoryTestSupport.h"

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/Hosting/CLoadAudioPluginCustomAction.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace Wicker;

std::string Fixture() {
  std::ifstream in(std::string(LMX_HOSTING_SKINS) + "/slot.model", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CountingCommand : public Core::ICommand {
public:
  void Execute() override { ++runs; }
  int runs = 0;
};

TEST(SkinSlot, TheFixtureSlotFollowsAPluginSetIntoItsProperty) {
  AppEngine::Testing::SFactoryFixture f;
  CountingCommand change;
  Audio::PluginHost::CLoadAudioPluginCustomActionFactory slots(nullptr, &change);
  ASSERT_TRUE(f.factory->RegisterCustomActionFactory("load_plugin_action", &slots, false));
  ASSERT_TRUE(f.Parse(Fixture(), true)) << f.log.Lines(0) << f.log.Lines(1);
  auto* name = f.Get<DataModel::IConstCaptureString>("slot_name");
  auto* loaded = f.Get<DataModel::IConstCaptureParam>("slot_loaded");
  auto* property = f.Get<DataModel::ICaptureCustomProperty>("dsp.input_property1");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  EXPECT_STREQ(name->GetValue(), "Empty Slot");

  Audio::VSTHost::CVSTPluginPropertyValue value;
  ASSERT_TRUE(value.LoadPlugin(LMX_HOSTING_RECORDER, 0));
  property->BeginCapture();
  property->SetValue(value);
  property->EndCapture();
  EXPECT_STREQ(name->GetValue(), "Recording Plug-In");
  EXPECT_EQ(loaded->GetValue(), 1.0);

  property->BeginCapture();
  property->SetValue(Audio::VSTHost::CVSTPluginPropertyValue());
  property->EndCapture();
  EXPECT_STREQ(name->GetValue(), "Plug-In Missing!");
  EXPECT_EQ(loaded->GetValue(), 0.0);
}

} // namespace
