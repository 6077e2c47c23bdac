// The processing configuration a hosted plug-in is initialised with: of the
// plug-in's alternative layouts, the one that fits the channels it is given
// and the host's bus counts best (fewest extra channels, then fewest bus
// differences), not only one with exactly those channel counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Wicker/Audio/DSP/TDescriptionCollection.h"
#include "Wicker/Hosting/CAudioPluginPropertyValue.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"

namespace Wicker::Audio::PluginHost {
namespace {

/// An alternative layout: channels, and buses (-1: as the channels give them).
struct SLayout {
  int inputs, outputs, inputBuses = -1, outputBuses = -1;
};

/// A plug-in's audio side with a main layout and alternatives; records what
/// each Init was given.
class CLayoutsProcessor : public Plugin::IAudioProcessor {
public:
  // The first two counts form the main layout; the alternatives go into the configuration list in
  // the given order, so a position in layouts is also the index expected back in
  // configurationIndex.
  CLayoutsProcessor(int inputs, int outputs, const std::vector<SLayout>& layouts) : mInfo(inputs, outputs) {
    auto& list = mInfo.GetConfigurationList().GetVector();
    list.Resize(static_cast<int>(layouts.size()), true);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      DSP::CIOConfiguration layout(layouts[i].inputs, layouts[i].outputs, "alt");
      // A negative count keeps the buses that the layout's constructor set up; zero or more
      // replaces their number.
      if (layouts[i].inputBuses >= 0)
        layout.GetInputBusList().GetVector().Resize(layouts[i].inputBuses, true);
      if (layouts[i].outputBuses >= 0)
        layout.GetOutputBusList().GetVector().Resize(layouts[i].outputBuses, true);
      // Assigned after the bus lists are resized, so that the list entry receives the final bus
      // counts.
      list[static_cast<int>(i)] = layout;
    }
  }
  DSP::IProcessInfo& GetProcessInfo() override { return mInfo; }
  // The same object as GetProcessInfo returns, here seen as the main layout.
  DSP::IIOConfiguration& GetIOConfiguration() override { return mInfo; }
  int GetTailSize() override { return 0; }
  int GetLatency() override { return 0; }
  // Stores a copy, as the reference need not outlive the call. The sample rate is not recorded.
  void Init(double, const Plugin::InitParams& params) override { inits.push_back(params); }
  void Start() override {}
  void Process(const Plugin::ProcessContext&) override {}
  void Idle() override {}
  void Stop() override {}
  void SetBypass(bool) override {}
  bool IsBypassed() const override { return false; }
  Core::IEventProvider* GetBypassChangedEvent() override { return nullptr; }
  const Containers::IConstVector<Plugin::IHostedParam>& GetParams() const override {
    return DSP::TEmptyVector<Plugin::IHostedParam>::GetInstance();
  }
  Containers::IVector<Plugin::IHostedParam>& GetParams() override {
    return DSP::TEmptyVector<Plugin::IHostedParam>::GetInstance();
  }
  void SetParameter(int, double) override {}

  std::vector<Plugin::InitParams> inits;

private:
  DSP::CProcessInfo mInfo;
};

class CLayoutsPlugin : public Plugin::IAudioPlugin {
public:
  // Takes ownership of the processor, which must come from new and is deleted with the plug-in.
  explicit CLayoutsPlugin(CLayoutsProcessor* processor) : mProcessor(processor) {}
  const DSP::IConstFilterProductInfo& GetProductInfo() const override { return mInfo; }
  Plugin::IAudioProcessor& GetAudioProcessor() override { return *mProcessor; }
  Plugin::IPluginEditor* GetEditor() override { return nullptr; }
  Containers::IVector<Plugin::IPreset>& GetPresets() override {
    return DSP::TEmptyVector<Plugin::IPreset>::GetInstance();
  }
  System::IFileLoader* GetPresetLoader() override { return nullptr; }
  System::IFileSaver* GetPresetSaver() override { return nullptr; }
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }

private:
  std::unique_ptr<CLayoutsProcessor> mProcessor;
  DSP::CFilterProductInfo mInfo{"Lanternmix tests", "Layouts", "1", "", "", 0, "Layouts"};
};

/// The format-neutral value holding such a plug-in.
class CLayoutsValue : public CAudioPluginPropertyValue {
public:
  // Ownership of the processor passes to the new plug-in and on to the holder. The caller may keep
  // its raw pointer for reading, but only while the plug-in lives.
  void Install(CLayoutsProcessor* processor) {
    SetHolder(PluginHolder::Create(std::make_unique<CLayoutsPlugin>(processor)));
  }
  const char* GetTypeId() const override { return "{B0C1F3A2-5E7D-4A69-9C18-2D4F6E8A0B13}"; }
  DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CLayoutsValue(*this); }
  void GetPluginName(std::string& out) const override { out = "Layouts"; }
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }
};

// Each case compares two results: the index of the chosen alternative and the channel counts
// passed to Init. These are separate, as the counts are those in use and not those of the chosen
// layout.
TEST(HostedConfiguration, ThePluginsLayoutThatFitsTheChannelsAndTheHostsBusesBestIsChosen) {
  struct SCase {
    const char* what;
    // The plug-in's own channel counts, which bound what Init gets: a host offering 8 channels to
    // a 2-channel plug-in leads to 2, and so does an unknown count of -1.
    int mainIn, mainOut;
    std::vector<SLayout> layouts;
    int hostIn, hostOut, hostInBuses, hostOutBuses; ///< the host's set-up, at 48 kHz in blocks of 512
    // chosen is an index into layouts, or -1 when no alternative is taken; inputs and outputs are
    // what Init must receive.
    int chosen, inputs, outputs;
  };
  // In the third case, 2 channels each way meet layouts of 6, 3 and 4, with 8, 2 and 4 extra
  // channels in total, so index 1 wins although Init still gets 2 and 2. In the first case both
  // layouts match the channels, and the host's 2 input buses and 1 output bus differ by one from
  // index 0 and by none from index 1.
  const SCase cases[] = {
      {"the host's buses decide", 4, 4, {{4, 4, 1, 1}, {4, 4, 2, 1}}, 4, 4, 2, 1, 1, 4, 4},
      {"no bus counts: the earlier", 4, 4, {{4, 4, 1, 1}, {4, 4, 2, 1}}, 4, 4, 0, 0, 0, 4, 4},
      {"no exact channels: fewest extra", 2, 2, {{6, 6}, {3, 3}, {4, 4}}, 2, 2, 0, 0, 1, 2, 2},
      {"lowered to the plug-in's own", 2, 2, {{1, 1}, {2, 2}}, 8, 8, 1, 1, 1, 2, 2},
      {"unknown counts: all channels", 2, 2, {{1, 2}, {2, 2}}, -1, -1, 0, 0, 1, 2, 2},
      {"a channel tie: nearer buses", 2, 2, {{3, 3, 1, 1}, {3, 3, 2, 1}}, 2, 2, 2, 1, 1, 2, 2},
      {"none with enough channels", 2, 2, {{1, 1}, {1, 2}}, 2, 2, 0, 0, -1, 2, 2},
      {"no alternatives at all", 2, 2, {}, 2, 2, 1, 1, -1, 2, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new processor for each case starts with an empty inits list. The raw pointer stays usable
    // after Install because value lives until the end of the loop body.
    auto* processor = new CLayoutsProcessor(c.mainIn, c.mainOut, c.layouts);
    CLayoutsValue value;
    value.Install(processor);
    // The order is sample rate, block size, host inputs and outputs, then host input and output
    // buses.
    value.Init({48000.0, 512, c.hostIn, c.hostOut, c.hostInBuses, c.hostOutBuses});
    // Init must arrive exactly once; the assertion also guards the reads of inits[0].
    ASSERT_EQ(processor->inits.size(), 1u);
    EXPECT_EQ(processor->inits[0].configurationIndex, c.chosen);
    EXPECT_EQ(processor->inits[0].inputs, c.inputs);
    EXPECT_EQ(processor->inits[0].outputs, c.outputs);
  }
}

} // namespace
} // namespace Wicker::Audio::PluginHost
