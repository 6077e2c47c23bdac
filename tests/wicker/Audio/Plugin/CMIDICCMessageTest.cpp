// The last control-change message of the core: its set operations, the
// timer proxy that turns them into events on another thread, and how the
// skin sees it ("midi.last_message") beside the published outputs
// ("dsp.output", "dsp.private_output").

#include "CoreFixture.h"
#include "FakeSkinModel.h"

#include "Wicker/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Wicker/Audio/Plugin/CPluginObjectsExposure.h"
#include "Wicker/DataModel/CaptureTypes.h"

#include "WickerManualTimers.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>
#include <thread>

using namespace PluginTest;
using Wicker::Audio::MIDI::CMIDIEvent;
using Wicker::Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Wicker::Audio::Plugin::CMIDICCMessage;
using Wicker::Audio::Plugin::IConstMIDICCMessage;
using Wicker::DataModel::ICaptureParam;
using Wicker::DataModel::IConstCaptureParam;

namespace {

/// Timers that remember their periods and run only when ticked.
using CTimers = Wicker::Testing::CManualTimers;

struct CCounter : Wicker::Core::ICommand {
  int runs = 0;
  void Execute() override { ++runs; }
};

/// A proxy over a message with a counter on each of its events.
struct ProxyRig {
  CMIDICCMessage message;
  CTimers timers;
  std::unique_ptr<CConstMIDICCMessageTimerProxy> proxy;
  CCounter received, changed;
  ProxyRig() { Attach(); }
  void Attach() {
    proxy = std::make_unique<CConstMIDICCMessageTimerProxy>(&message, &timers);
    proxy->GetReceivedEvent()->AddListener(&received);
    proxy->GetChangedEvent()->AddListener(&changed);
  }
};

} // namespace

TEST(CMIDICCMessage, SetOperationsCountChangesAndReceptions) {
  // Each row: an operation on a message already holding channel 3, CC 7,
  // value 64, and what it counts and leaves.
  struct Row {
    const char* what;
    void (*apply)(CMIDICCMessage&);
    std::uint32_t changed;
    int channel, number, value;
  } rows[] = {
      {"the same message again", [](CMIDICCMessage& m) { m.SetMessage(3, 7, 64); }, 0, 3, 7, 64},
      {"the same, forced", [](CMIDICCMessage& m) { m.SetMessage(3, 7, 64, true); }, 1, 3, 7, 64},
      {"a new value", [](CMIDICCMessage& m) { m.SetMessage(3, 7, 65); }, 1, 3, 7, 65},
      {"another message as source",
       [](CMIDICCMessage& m) {
         CMIDICCMessage other;
         other.SetMessage(16, 1, 0);
         m.SetMessage(static_cast<const IConstMIDICCMessage&>(other), false);
       },
       1, 16, 1, 0},
      {"the same channel alone", [](CMIDICCMessage& m) { m.SetChannel(3); }, 0, 3, 7, 64},
      {"a new channel alone", [](CMIDICCMessage& m) { m.SetChannel(9); }, 1, 9, 7, 64},
      {"a new number alone", [](CMIDICCMessage& m) { m.SetNumber(11); }, 1, 3, 11, 64},
      {"a new value alone", [](CMIDICCMessage& m) { m.SetValue(0); }, 1, 3, 7, 0},
  };
  for (const Row& row : rows) {
    CMIDICCMessage m;
    m.SetMessage(3, 7, 64);
    const std::uint32_t changed = m.GetChangedCount(), received = m.GetReceivedCount();
    row.apply(m);
    EXPECT_EQ(m.GetChangedCount() - changed, row.changed) << row.what;
    EXPECT_EQ(m.GetReceivedCount() - received, 1u) << row.what;
    EXPECT_EQ(m.GetChannel(), row.channel) << row.what;
    EXPECT_EQ(m.GetNumber(), row.number) << row.what;
    EXPECT_EQ(m.GetValue(), row.value) << row.what;
  }
  CMIDICCMessage fresh;
  EXPECT_EQ(fresh.GetChannel(), 0); // nothing received yet
  EXPECT_EQ(fresh.GetReceivedEvent(), nullptr); // followed through a proxy only
}

TEST(CConstMIDICCMessageTimerProxy, EventsComeOnTheTickOncePerKind) {
  // Each row: the messages between two ticks and the proxy events of the
  // next tick (the message held channel 1, CC 1, value 1 before).
  struct Row {
    const char* what;
    std::vector<std::array<int, 3>> messages;
    int received, changed;
  } rows[] = {
      {"nothing", {}, 0, 0},
      {"an identical message", {{1, 1, 1}}, 1, 0},
      {"a new value", {{1, 1, 2}}, 1, 1},
      {"a burst", {{1, 1, 2}, {1, 1, 3}, {2, 5, 3}, {2, 5, 3}}, 1, 1},
  };
  for (const Row& row : rows) {
    ProxyRig rig;
    rig.message.SetMessage(1, 1, 1);
    rig.timers.Tick();
    rig.received.runs = rig.changed.runs = 0;
    for (const auto& m : row.messages)
      rig.message.SetMessage(m[0], m[1], m[2]);
    EXPECT_EQ(rig.received.runs + rig.changed.runs, 0) << row.what; // nothing before the tick
    rig.timers.Tick();
    EXPECT_EQ(rig.received.runs, row.received) << row.what;
    EXPECT_EQ(rig.changed.runs, row.changed) << row.what;
    rig.timers.Tick(); // and nothing twice
    EXPECT_EQ(rig.received.runs, row.received) << row.what;
    EXPECT_EQ(rig.changed.runs, row.changed) << row.what;
  }
}

TEST(CConstMIDICCMessageTimerProxy, ValuesAreLiveAndEarlierMessagesRaiseNothing) {
  CMIDICCMessage message;
  message.SetMessage(4, 20, 100); // before the proxy exists
  CTimers timers;
  CConstMIDICCMessageTimerProxy proxy(&message, &timers);
  CCounter received;
  proxy.GetReceivedEvent()->AddListener(&received);
  timers.Tick();
  EXPECT_EQ(received.runs, 0);
  message.SetMessage(4, 20, 101);
  EXPECT_EQ(proxy.GetValue(), 101); // before any event
  EXPECT_EQ(proxy.GetChannel(), 4);
  EXPECT_EQ(proxy.GetNumber(), 20);
}

TEST(CConstMIDICCMessageTimerProxy, RefreshTimeRestartsTheTimerAndDestructionStopsIt) {
  ProxyRig rig;
  ASSERT_EQ(rig.timers.timers.size(), 1u);
  EXPECT_EQ(rig.timers.timers.begin()->first, 50);
  EXPECT_EQ(rig.proxy->GetRefreshTime(), 50);
  rig.proxy->SetRefreshTime(20);
  ASSERT_EQ(rig.timers.timers.size(), 1u);
  EXPECT_EQ(rig.timers.timers.begin()->first, 20);
  EXPECT_EQ(rig.timers.deleted, 1); // the old command went
  rig.proxy->SetRefreshTime(0);
  EXPECT_EQ(rig.proxy->GetRefreshTime(), 1);
  rig.message.SetMessage(2, 2, 2); // a pending message is still delivered
  rig.timers.Tick();
  EXPECT_EQ(rig.changed.runs, 1);
  rig.proxy.reset();
  EXPECT_TRUE(rig.timers.timers.empty());
  EXPECT_EQ(rig.timers.deleted, 3);
}

TEST(CConstMIDICCMessageTimerProxy, AudioThreadWritesReachTheTimerThread) {
  // One writer thread, ticks on this thread: every burst the writer ends is
  // seen, as at most one event per tick, and the values arrive whole at the
  // end.
  ProxyRig rig;
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int i = 0; i < 20000; ++i)
      rig.message.SetMessage(1 + i % 16, i % 128, (i / 128) % 128);
    done = true;
  });
  int ticks = 0;
  while (!done) {
    rig.timers.Tick();
    ++ticks;
  }
  audio.join();
  rig.timers.Tick();
  ++ticks;
  EXPECT_GE(rig.received.runs, 1);
  EXPECT_LE(rig.received.runs, ticks);
  EXPECT_EQ(rig.proxy->GetChannel(), 1 + 19999 % 16);
  EXPECT_EQ(rig.proxy->GetNumber(), 19999 % 128);
  EXPECT_EQ(rig.proxy->GetValue(), (19999 / 128) % 128);
  const int runs = rig.received.runs;
  rig.timers.Tick();
  EXPECT_EQ(rig.received.runs, runs); // quiet once the writer stopped
}

namespace {

struct CValues : Wicker::Containers::IConstValueVector<double> {
  std::vector<double> values;
  int GetCount() const override { return static_cast<int>(values.size()); }
  double GetValue(int i) const override { return values[static_cast<std::size_t>(i)]; }
};

/// The gain filter with its "level" output and one private output "peak".
class CMeterFilter : public CGainFilter {
public:
  CMeterFilter() : CGainFilter(1) {
    mPrivates.Add(Wicker::DataModel::Objects::CParamInfo(2, -60, 0, -60, "peak"));
    level.values = {0.0};
    peak.values = {-60.0};
  }
  const Wicker::Containers::IConstValueVector<double>& GetOutputParamsValues() const override { return level; }
  const Wicker::Containers::IConstVector<Wicker::DataModel::Objects::IConstParamInfo>&
  GetPrivateOutputParamInfos() const override {
    return mPrivates;
  }
  const Wicker::Containers::IConstValueVector<double>& GetPrivateOutputParamsValues() const override { return peak; }
  CValues level, peak;

private:
  ParamInfos mPrivates;
};

} // namespace

TEST(PluginObjectsExposure, LastMessageObjectAndItsParameters) {
  CoreRig rig;
  rig.Build();
  CFakeSkinModel model;
  RegisterPluginObjects(*rig.core, model, nullptr, nullptr, nullptr, nullptr);
  auto* object = model.objects.FindObject("midi.last_message");
  ASSERT_NE(object, nullptr);
  auto* shown = static_cast<IConstMIDICCMessage*>(
      object->GetInterface(Wicker::Runtime::TTypeInfo<IConstMIDICCMessage>::GetId()));
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(object->GetInterface(Wicker::Runtime::TTypeInfo<Wicker::Core::IRefreshTime>::GetId()), nullptr);
  auto* channel = model.Get<IConstCaptureParam>("midi.last_message.channel");
  auto* cc = model.Get<IConstCaptureParam>("midi.last_message.cc");
  ASSERT_NE(channel, nullptr);
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(channel->GetValue(), 1.0); // the default before any message
  CCounter received, changed, channelChanged;
  shown->GetReceivedEvent()->AddListener(&received);
  shown->GetChangedEvent()->AddListener(&changed);
  channel->GetValueChangedEvent()->AddListener(&channelChanged);

  // What the audio thread hands over arrives on the model's timer; the
  // channel reads 1 .. 16 as received.
  rig.core->ProcessMidiEvent(CMIDIEvent(0xBF, 74, 90), rig.core->GetLastCCMessage()); // channel 16
  EXPECT_EQ(channel->GetValue(), 16.0);
  EXPECT_EQ(cc->GetValue(), 74.0);
  EXPECT_EQ(shown->GetValue(), 90);
  EXPECT_EQ(changed.runs, 0);
  model.timers.Tick();
  EXPECT_EQ(received.runs, 1);
  EXPECT_EQ(changed.runs, 1);
  EXPECT_EQ(channelChanged.runs, 1);
  // Not a controller: not the last message.
  rig.core->ProcessMidiEvent(CMIDIEvent(0x90, 60, 100), rig.core->GetLastCCMessage());
  model.timers.Tick();
  EXPECT_EQ(received.runs, 1);
  EXPECT_EQ(cc->GetValue(), 74.0);
}

TEST(PluginObjectsExposure, OutputsShowWhatTheCorePublished) {
  CoreRig rig;
  delete rig.filter;
  auto* meter = new CMeterFilter;
  rig.filter = meter;
  rig.Build();
  CFakeSkinModel model;
  RegisterPluginObjects(*rig.core, model, nullptr, nullptr, nullptr, nullptr);
  struct Row {
    const char* id;
    const char* name;
    double min;
  } rows[] = {{"dsp.output0", "level", 0.0}, {"dsp.private_output0", "peak", -60.0}};
  for (const Row& row : rows) {
    ASSERT_EQ(model.added.count(row.id), 1u) << row.id;
    EXPECT_EQ(model.added[row.id].kind, Wicker::Audio::Plugin::ESkinObjectKind::kConstParam) << row.id;
    EXPECT_STREQ(model.Get<IConstCaptureParam>(row.id)->GetInfo()->GetName(), row.name);
    EXPECT_EQ(model.Get<IConstCaptureParam>(row.id)->GetInfo()->GetMin(), row.min);
    EXPECT_EQ(model.added.count(std::string(row.id) + ".paused"), 1u) << row.id;
  }
  EXPECT_EQ(model.added.count("dsp.output1"), 0u);
  EXPECT_EQ(model.added.count("dsp.private_output1"), 0u);

  auto* level = model.Get<IConstCaptureParam>("dsp.output0");
  auto* peak = model.Get<IConstCaptureParam>("dsp.private_output0");
  CCounter levelChanged;
  level->GetValueChangedEvent()->AddListener(&levelChanged);
  meter->level.values[0] = 0.75;
  meter->peak.values[0] = -6.0;
  model.timers.Tick();
  EXPECT_EQ(level->GetValue(), 0.0); // not published yet
  EXPECT_TRUE(rig.core->PublishOutputs(false)); // as the audio thread does
  model.timers.Tick();
  EXPECT_EQ(level->GetValue(), 0.75);
  EXPECT_EQ(peak->GetValue(), -6.0);
  EXPECT_EQ(levelChanged.runs, 1);
  // A paused output keeps its value.
  auto* paused = model.Get<ICaptureParam>("dsp.output0.paused");
  paused->SetValue(1.0);
  meter->level.values[0] = 0.25;
  rig.core->PublishOutputs(false);
  model.timers.Tick();
  EXPECT_EQ(level->GetValue(), 0.75);
  paused->SetValue(0.0);
  model.timers.Tick();
  EXPECT_EQ(level->GetValue(), 0.25);
}
