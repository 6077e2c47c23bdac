// The hosted VST2 processor's blocks allocate nothing, bypassed or not,
// with MIDI both ways, time information and slicing (its own program: the
// counting allocation functions replace the usual ones).
#include <gtest/gtest.h>

#include "HostedBlocks.h"
#include "HostingFixtures.h"
#include "RealTimeProbe.h"
#include "Wicker/Audio/Plugin/MIDI/CBufferMIDITarget.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"

namespace Wicker::Audio::VSTHost {
namespace {

using lmx::hosting_test::initParams;
using lmx::hosting_test::process;
using lmx::hosting_test::Recorder;
using lmx::hosting_test::Streams;
using lmx::hosting_test::Transport;

TEST(VSTAudioProcessing, BlocksAllocateNothing) {
  Recorder recorder;
  recorder.quietProcess(true);
  recorder.setCanDo("");
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  processor.Init(48000.0, initParams(0, 2, 2));
  recorder.callHost(audioMasterGetTime);
  Streams in(2, 3000, true), out(2, 3000, true);
  MIDI::CBufferMIDITarget midiIn(4), midiOut(4);
  midiIn.ReceiveEvent(MIDI::CMIDIEvent(0x90, 60, 100, 3, 2000.0));
  Transport transport;
  process(processor, &in, &out, 3000, &midiIn, &midiOut, &transport);
  for (const bool bypassed : {false, true}) {
    processor.SetBypass(bypassed);
    lmx::test::RealTimeProbe probe;
    probe.start();
    process(processor, &in, &out, 3000, &midiIn, &midiOut, &transport);
    const lmx::test::RealTimeCounts counts = probe.stop();
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.frees, 0);
  }
}

} // namespace
} // namespace Wicker::Audio::VSTHost
