// The plug-in core's audio path allocates nothing: blocks with parameter
// movement, bypass switches, silent blocks, MIDI control and output
// controllers run without one heap call. And the core's threads run
// together: a host audio thread, an editor thread (parameters, outputs,
// state, undo, presets) and the core's own timers.

#include "CoreFixture.h"
#include "ObjectsFilter.h"

#include "Wicker/Audio/Plugin/MIDI/CBufferMIDITarget.h"

#include "RealTimeProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>


using namespace PluginTest;
using Wicker::Audio::MIDI::CBufferMIDITarget;
using Wicker::Audio::MIDI::CMIDIEvent;
using Wicker::Audio::Plugin::CAudioProcessContext;
using Wicker::Audio::Plugin::CMIDICCMessage;
using Wicker::Audio::Plugin::CProcessSetup;

TEST(PluginRealTime, AudioPathAllocatesNothing) {
  CoreRig rig;
  rig.Build();
  CProcessSetup setup;
  setup.maxBlockSize = 256;
  rig.core->Prepare(44100, setup);
  auto& cc = rig.core->GetInputCCSettings()[2];
  cc.SetMidiEnabled(true);
  cc.SetNumber(7);
  cc.SetMax(1.0);
  rig.core->GetOutputCCSettings()[0].SetMidiEnabled(true);
  CBuffers b(1, 256);
  b.Fill(0.25f);
  CBufferMIDITarget events(8), out(64);
  events.ReceiveEvent(CMIDIEvent(0xB0, 7, 100));
  CAudioProcessContext c;
  c.inputs = &b.inputs;
  c.outputs = &b.outputs;
  c.count = 256;
  c.midiEvents = &events;
  c.midiTarget = &out;
  rig.core->ProcessBlock(c); // the first block sizes what it needs
  CMIDICCMessage last;
  CMIDIEvent outgoing;
  lmx::test::RealTimeProbe probe;
  probe.start();
  for (int i = 0; i < 400; ++i) {
    rig.params->At(1).SetValue((i % 10) / 10.0); // moving parameter, ramped
    if (i % 50 == 0)
      rig.params->At(0).SetValue(i % 100 == 0 ? 1.0 : 0.0); // bypass crossfades
    events.Clear();
    events.ReceiveEvent(CMIDIEvent(0xB0, 7, static_cast<std::uint8_t>(i & 0x7F)));
    out.Clear();
    for (int k = 0; k < events.GetCount(); ++k)
      rig.core->ProcessMidiEvent(events.GetItem(k), last);
    c.count = i % 7 == 0 ? 100 : 256;
    b.Fill(i % 13 == 0 ? 0.0f : 0.25f); // silent blocks too
    rig.core->ProcessBlock(c);
    rig.core->MakeOutputCCMessage(0, outgoing);
  }
  EXPECT_EQ(probe.stop().allocations, 0);
}

TEST(PluginRealTime, AudioEditorAndTimerThreadsTogether) {
  CoreRig rig;
  WriteText(rig.User("one.preset"), PresetText(0.3));
  WriteText(rig.User("two.preset"), PresetText(0.6));
  rig.Build(true); // the core's own timers run
  rig.core->GetStaticSettings().GetDefaultSettings().SetProgramChangeChannel(0);
  CProcessSetup setup;
  setup.maxBlockSize = 128;
  rig.core->Prepare(44100, setup);
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::thread audio([&] {
    CBuffers b(1, 128);
    b.Fill(0.1f);
    CBufferMIDITarget events(4), out(16);
    CAudioProcessContext c;
    c.inputs = &b.inputs;
    c.outputs = &b.outputs;
    c.count = 128;
    c.midiEvents = &events;
    c.midiTarget = &out;
    CMIDICCMessage last;
    int i = 0;
    while (!stop) {
      events.Clear();
      out.Clear();
      if (++i % 40 == 0) // a program change now and then
        events.ReceiveEvent(CMIDIEvent(0xC0, static_cast<std::uint8_t>(i / 40 % 2), 0, 2));
      for (int k = 0; k < events.GetCount(); ++k)
        rig.core->ProcessMidiEvent(events.GetItem(k), last);
      rig.core->ProcessBlock(c);
      ++blocks;
      // Pauses longer than the idle threshold never happen here; a short
      // sleep lets the timers interleave.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  int step = 0;
  while (std::chrono::steady_clock::now() < end) {
    rig.params->At(1).SetValue((step % 5) / 5.0);
    rig.params->At(0).SetValue(step % 7 == 0 ? 1.0 : 0.0);
    rig.core->LockOutputs();
    const double seen = rig.core->GetPublishedOutput(0);
    rig.core->UnlockOutputs();
    EXPECT_GE(seen, 0.0);
    Wicker::Serialization::CXmlDataObject chunk("Preset", 0);
    rig.core->WriteState(&chunk);
    rig.core->GetHistory().RecordStep();
    if (step % 3 == 2)
      rig.core->GetHistory().Undo();
    if (step % 11 == 0)
      rig.core->LoadNextPreset();
    ++step;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  stop = true;
  audio.join();
  EXPECT_GT(blocks.load(), 100);
  rig.core->Shutdown();
}

// With strings, curves, surfaces and custom properties: the block that
// takes a new value and the one that publishes an output object allocate
// nothing either (values are written between blocks, outside the count).
TEST(PluginRealTime, ObjectHandOverAllocatesNothing) {
  ObjectsRig rig;
  rig.Build();
  CProcessSetup setup;
  setup.maxBlockSize = 128;
  rig.core->Prepare(44100, setup);
  CBuffers b(1, 128);
  b.Fill(0.25f);
  CAudioProcessContext c;
  c.inputs = &b.inputs;
  c.outputs = &b.outputs;
  c.count = 128;
  rig.core->ProcessBlock(c);
  long during = 0;
  const char* texts[] = {"a", "b"};
  for (int i = 0; i < 200; ++i) {
    rig.core->GetInputStrings().GetAt(0).SetValue(texts[i % 2]);
    rig.core->GetInputCurves().GetAt(0).SetOwnedValue(new Wicker::Math::CConstantFunction(i));
    rig.objects->SetStatus(texts[i % 2]);
    lmx::test::RealTimeProbe probe;
  probe.start();
    rig.core->ProcessBlock(c);
    rig.core->PublishOutputs(false);
    during += probe.stop().allocations;
    if (i % 10 == 0)
      rig.core->PurgeInputValues();
  }
  EXPECT_EQ(during, 0);
}

// The object kinds across threads: an audio thread, an editor writing
// inputs and reading outputs, and the core's purge and tick timers.
TEST(PluginRealTime, ObjectsAcrossAudioEditorAndTimerThreads) {
  ObjectsRig rig;
  rig.Build(true);
  CProcessSetup setup;
  setup.maxBlockSize = 64;
  rig.core->Prepare(44100, setup);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    CBuffers b(1, 64);
    b.Fill(0.1f);
    CAudioProcessContext c;
    c.inputs = &b.inputs;
    c.outputs = &b.outputs;
    c.count = 64;
    int i = 0;
    while (!stop) {
      if (++i % 5 == 0)
        rig.objects->SetStatus(i % 10 == 0 ? "even" : "odd");
      rig.core->ProcessBlock(c);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  int step = 0;
  while (std::chrono::steady_clock::now() < end) {
    rig.core->GetInputStrings().GetAt(0).SetValue(step % 2 ? "x" : "y");
    rig.core->GetInputCurves().GetAt(0).SetOwnedValue(new Wicker::Math::CConstantFunction(step));
    rig.core->GetInputCustomProperties().GetAt(0).SetValue(Wicker::DataModel::Objects::CEmptyDynamicPropertyValue());
    char* status = rig.core->GetOutputStrings().GetAt(0).CreateValue();
    EXPECT_NE(status, nullptr);
    delete[] status;
    Wicker::Serialization::CXmlDataObject chunk("Preset", 0);
    rig.core->WriteState(&chunk);
    ++step;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  stop = true;
  audio.join();
  rig.core->Shutdown();
  EXPECT_GT(step, 10);
}
