// The fixture slot skin through the skin model factory: "load_plugin_action"
// binds the slot's objects from the model it declares, and the slot's name
// and loaded parameter follow a VST2 plug-in set into its property; the
// skin's capture action type takes its ids and connects quietly.
#include "SkinModelFactoryTestSupport.h"

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/Hosting/CCapturePluginAsImpulseAction.h"
#include "Wicker/Hosting/CLoadAudioPluginCustomAction.h"
#include "Wicker/Hosting/Menu/CSlotMenuCustomAction.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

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

// The skin's capture action type: the ids of its element (the rate's and
// block size's defaults when absent or empty), none without the property;
// connected through the skin model with no message for the objects a
// plug-in's model may lack, and refused without the property.
TEST(SkinSlot, TheCaptureActionTypeTakesItsIdsAndConnectsQuietly) {
  Audio::PluginHost::CCapturePluginAsImpulseActionFactory factory;
  struct SCase {
    std::vector<std::pair<const char*, const char*>> attributes;
    bool made;
    const char* rate;
    const char* block;
  };
  const std::vector<SCase> cases = {
      {{{"plugin_property_id", "dsp.input_property1"}}, true, "dsp.sample_rate", "dsp.max_block_size"},
      {{{"plugin_property_id", "dsp.input_property1"}, {"sample_rate_param_id", ""}, {"max_block_size_param_id", ""}},
       true,
       "dsp.sample_rate",
       "dsp.max_block_size"},
      {{{"plugin_property_id", "p"}, {"sample_rate_param_id", "rate"}, {"max_block_size_param_id", "block"}},
       true,
       "rate",
       "block"},
      {{{"plugin_property_id", ""}}, false, "", ""},
      {{}, false, "", ""},
  };
  for (const SCase& c : cases) {
    Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : c.attributes)
      attributes.SetAttribute(name, value);
    std::unique_ptr<AppEngine::ICustomAction> made(factory.CreateAction(attributes));
    ASSERT_EQ(made != nullptr, c.made) << c.attributes.size();
    if (!made)
      continue;
    auto* capture = dynamic_cast<Audio::PluginHost::CCapturePluginAsImpulseAction*>(made.get());
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->GetPluginPropertyId(), c.attributes[0].second);
    EXPECT_EQ(capture->GetSampleRateParamId(), c.rate);
    EXPECT_EQ(capture->GetBlockSizeParamId(), c.block);
  }

  // In a model without the block size, the counts and "global": connected,
  // nothing logged. A missing property fails the model's link.
  AppEngine::Testing::SFactoryFixture f;
  ASSERT_TRUE(f.factory->RegisterCustomActionFactory(factory.kActionName, &factory, false));
  ASSERT_TRUE(f.Parse(R"(<MODEL id="capture">
  <PARAM id="dsp.sample_rate" min="0" max="192000" default="48000"/>
  <PROPERTY id="dsp.input_property1"/>
  <ACTION type="capture_plugin_as_impulse_action" id="capture" persistent="true" plugin_property_id="dsp.input_property1"/>
</MODEL>)",
                      true))
      << f.log.Lines(0);
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  EXPECT_NE(f.Get<DataModel::Objects::IConstAction>("capture"), nullptr);
  AppEngine::Testing::SFactoryFixture g;
  ASSERT_TRUE(g.factory->RegisterCustomActionFactory(factory.kActionName, &factory, false));
  EXPECT_FALSE(g.Parse(R"(<MODEL id="capture">
  <PARAM id="dsp.sample_rate" min="0" max="192000" default="48000"/>
  <ACTION type="capture_plugin_as_impulse_action" id="capture" persistent="true" plugin_property_id="dsp.input_property1"/>
</MODEL>)",
                       true));
}

// A slot that asks for load/save companions ("load_save_object_id") is
// connected only when they are: one whose companions miss an object fails
// the model's link. A slot that asks for none connects without them.
TEST(SkinSlot, ASlotThatAsksForLoadSaveCompanionsIsConnectedOnlyWithThem) {
  struct SCase {
    const char* label;
    const char* attributes;
    bool connected;
  };
  const std::vector<SCase> cases = {
      {"none asked for", "", true},
      {"on the slot's property", R"(load_save_object_id="dsp.input_property1" load_save_file_types="*.slot")", true},
      {"on an object the model lacks", R"(load_save_object_id="dsp.nothing")", false},
      {"the save dialog's result parameter missing",
       R"(load_save_object_id="dsp.input_property1" load_save_result_param_id="nothing")", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    AppEngine::Testing::SFactoryFixture f;
    Audio::PluginHost::CSlotMenuCustomActionFactory slots(nullptr, nullptr);
    ASSERT_TRUE(f.factory->RegisterCustomActionFactory("load_plugin_action", &slots, false));
    const std::string model = std::string(R"(<MODEL id="slot">
  <PARAM id="dsp.sample_rate" min="0" max="192000" default="48000"/>
  <PROPERTY id="dsp.input_property1"/>
  <ACTION type="load_plugin_action" id="slot_menu" persistent="true" plugin_property_id="dsp.input_property1" )") +
                              c.attributes + R"(/>
</MODEL>)";
    EXPECT_EQ(f.Parse(model, true), c.connected) << f.log.Lines(0);
  }
}

} // namespace
