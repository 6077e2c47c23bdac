// The plug-in's vocabulary for skins, against a stand-in skin model: the
// "PLUGIN_" defines and the "dsp." and "midi." objects.

#include "CoreFixture.h"
#include "FakeSkinModel.h"
#include "ObjectsFilter.h"

#include "Wicker/Audio/Plugin/CPluginObjectsExposure.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

using namespace PluginTest;
using Wicker::Audio::Plugin::DefinePluginConstants;
using Wicker::Audio::Plugin::ESkinObjectKind;
using Wicker::Audio::Plugin::RegisterPluginObjects;
using Wicker::DataModel::ICaptureParam;
using Wicker::DataModel::IConstCaptureParam;

namespace {

// Keeps each define twice: the map answers by name, with a later value replacing an earlier one,
// while the vector keeps the call order, repeats included. The order matters because a test checks
// which define comes first and which last.
struct CDefines : Wicker::Audio::Plugin::IPluginDefines {
  std::map<std::string, std::string> values;
  std::vector<std::string> order;
  void Define(const char* name, const char* value) override {
    values[name] = value;
    order.push_back(name);
  }
};

// Matches whole ids only, so "dsp.input1" in the set does not let "dsp.input1.paused" through.
struct CUsed : Wicker::Audio::Plugin::IUsedIds {
  std::set<std::string> ids;
  bool IsUsed(const char* id) const override { return ids.count(id) > 0; }
};

} // namespace

TEST(PluginObjectsExposure, ThreeInputsGiveBypassAndThreeParameters) {
  CoreRig rig; // the gain filter with two parameters
  // The rig's constructor has already made a filter with two parameters. The swap must come before
  // Build, which hands the raw pointer to the core.
  delete rig.filter;
  rig.filter = new CGainFilter(3);
  rig.Build();
  CDefines defines;
  DefinePluginConstants(*rig.core, defines);
  // Bypass takes index 0 and the filter's three parameters follow, so the count is 4 and the ids
  // run from dsp.input0 to dsp.input3.
  EXPECT_EQ(defines.values["PLUGIN_INPUT_PARAMS_COUNT"], "4");
  EXPECT_EQ(defines.values["PLUGIN_AUDIO_INPUTS_COUNT"], "1");
  EXPECT_EQ(defines.values["PLUGIN_OUTPUT_PARAMS_COUNT"], "1");
  EXPECT_EQ(defines.values["PLUGIN_INPUT_STRINGS_COUNT"], "0");
  EXPECT_EQ(defines.order.front(), "PLUGIN_AUDIO_INPUTS_COUNT");
  EXPECT_EQ(defines.order.back(), "PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT");

  // Declared after the rig, so it is destroyed first: the objects it owns go while the core they
  // were made over still exists.
  CFakeSkinModel model;
  RegisterPluginObjects(*rig.core, model, nullptr, nullptr, nullptr, nullptr);
  for (const char* id : {"dsp.input0", "dsp.input1", "dsp.input2", "dsp.input3", "dsp.input3.paused"})
    EXPECT_EQ(model.added.count(id), 1u) << id;
  EXPECT_EQ(model.added.count("dsp.input4"), 0u);
  // Get casts a void pointer without a check, so the interface named here must be the one the
  // object was added as.
  EXPECT_STREQ(model.Get<ICaptureParam>("dsp.input0")->GetInfo()->GetName(), "Bypass");
  EXPECT_EQ(model.added["dsp.sample_rate"].kind, ESkinObjectKind::kConstParam);
  // count leaves the map alone, whereas operator[] would insert an empty entry for a missing id
  // and make it look registered.
  EXPECT_EQ(model.added.count("dsp.state"), 0u); // the filter has no DSP state

  // midi.input2.min: the range, unit and texts of host parameter 2, its name
  // followed by " min".
  const auto* min = model.Get<ICaptureParam>("midi.input2.min")->GetInfo();
  // With Bypass at 0, item 2 is the filter's second parameter.
  const auto* host = rig.params->GetItem(2).GetInfo();
  EXPECT_EQ(std::string(min->GetName()), std::string(host->GetName()) + " min");
  EXPECT_EQ(min->GetMin(), host->GetMin());
  EXPECT_EQ(min->GetMax(), host->GetMax());
  const auto* cc = model.Get<ICaptureParam>("midi.input2.cc")->GetInfo();
  EXPECT_EQ(cc->GetDefault(), 65.0);
  // 127 is the highest value of a 7-bit MIDI data byte.
  EXPECT_EQ(cc->GetMax(), 127.0);
}

TEST(PluginObjectsExposure, OnlyTheUsedIdsAreRegistered) {
  CoreRig rig;
  rig.Build();
  CFakeSkinModel model;
  CUsed used;
  used.ids = {"dsp.input1"};
  RegisterPluginObjects(*rig.core, model, &used, nullptr, nullptr, nullptr);
  // An assertion that ends the test, since begin() of an empty map must not be dereferenced below.
  ASSERT_EQ(model.added.size(), 1u);
  EXPECT_EQ(model.added.begin()->first, "dsp.input1");
}

TEST(PluginObjectsExposure, WithoutIOConfigurationTheCountsAreUnbounded) {
  CoreRig rig;
  delete rig.filter;
  // Build copies this pointer into the core's description, so it must be null and not the deleted
  // filter.
  rig.filter = nullptr;
  rig.Build();
  CDefines defines;
  DefinePluginConstants(*rig.core, defines);
  // The define is left out altogether, not given a number that means unbounded.
  EXPECT_EQ(defines.values.count("PLUGIN_AUDIO_INPUTS_COUNT"), 0u);
  EXPECT_EQ(defines.values["PLUGIN_INPUT_PARAMS_COUNT"], "1"); // Bypass alone
  CFakeSkinModel model;
  RegisterPluginObjects(*rig.core, model, nullptr, nullptr, nullptr, nullptr);
  // INT_MAX stands for "no limit" here; a double holds it exactly, so the comparison needs no
  // tolerance.
  for (const char* id :
       {"dsp.connected_inputs_count", "dsp.connected_outputs_count", "dsp.input_busses_count", "dsp.output_busses_count"})
    EXPECT_EQ(model.Get<IConstCaptureParam>(id)->GetInfo()->GetMax(), double(INT_MAX)) << id;
}

TEST(PluginObjectsExposure, ObjectsPausedAndReadOnlyProperties) {
  // The custom property is read-only for skins: shown under its id, written
  // under ".rw".
  Wicker::DataModel::Objects::CMTSharedMetadata readOnly;
  Wicker::DataModel::Objects::CParamInfo flag(Wicker::DataModel::Objects::kParamTypeBoolean, 0, 1, 1, "read_only");
  readOnly.AddConstParam("read_only", &flag);
  // The metadata and its flag are declared before the rig, and so outlive the core whose property
  // description was given a pointer to them.
  ObjectsRig rig(&readOnly);
  rig.Build();
  CFakeSkinModel model;
  struct CCount : Wicker::Core::ICommand {
    int runs = 0;
    void Execute() override { ++runs; }
  } first, second;
  RegisterPluginObjects(*rig.core, model, nullptr, &first, &second, nullptr);
  // One property gives two objects: a const one under the plain id and a writable one under ".rw",
  // and it is the writable id that carries ".paused".
  EXPECT_EQ(model.added["dsp.input_property0"].kind, ESkinObjectKind::kConstCustomProperty);
  EXPECT_EQ(model.added["dsp.input_property0.rw"].kind, ESkinObjectKind::kCustomProperty);
  EXPECT_EQ(model.added.count("dsp.input_property0.rw.paused"), 1u);
  EXPECT_EQ(model.added["dsp.output_string0"].kind, ESkinObjectKind::kConstString);
  EXPECT_EQ(model.added["dsp.input_string0"].kind, ESkinObjectKind::kString);

  // A write through the string's proxy reaches the core's factory and the
  // listeners.
  auto* text = model.Get<Wicker::DataModel::ICaptureString>("dsp.input_string0");
  // The string starts as "start", so this is a real change; writing an equal text would not notify
  // the listeners. No timer is ticked before the checks, so the write has to arrive within the
  // call.
  text->SetValue("typed");
  EXPECT_STREQ(rig.core->GetInputStrings().GetAt(0).GetCurrentItem()->CStr(), "typed");
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(second.runs, 1);

  // ".paused" stops the refresh and reads back.
  auto* paused = model.Get<ICaptureParam>("dsp.input_string0.paused");
  EXPECT_EQ(paused->GetValue(), 0.0);
  paused->SetValue(1.0);
  EXPECT_EQ(paused->GetValue(), 1.0);
  // Any number but zero pauses, as every flag the skin writes.
  for (const double written : {0.0, 0.3, -0.0, -1.0}) {
    // The flag is 1 on entry, so the first 0.0 has to clear it. Then 0.3 reads back as 1.0, -0.0
    // as 0.0 because it compares equal to zero, and -1.0 as 1.0.
    paused->SetValue(written);
    EXPECT_EQ(paused->GetValue(), written != 0.0 ? 1.0 : 0.0) << written;
  }
}
