// The hosted VST2 processor running blocks: speaker arrangements, slicing,
// how streams reach the plug-in, the host-side bypass, MIDI both ways and
// time information, on the recording plug-in (exact calls) and on Debian's
// LSP limiter and DPF's Kars.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostedBlocks.h"
#include "HostingFixtures.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/Plugin/MIDI/CBufferMIDITarget.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"

namespace Wicker::Audio::VSTHost {
namespace {

using lmx::hosting_test::initParams;
using lmx::hosting_test::linesStartingWith;
using lmx::hosting_test::process;
using lmx::hosting_test::Recorder;
using lmx::hosting_test::Streams;
using lmx::hosting_test::Transport;

// Runs hosted plug-ins block by block and checks the calls they received and the samples they gave
// back. The Recorder logs a text line per call and adds 1 to the samples it processes, so
// processed output can be told from input that was merely passed on or delayed. Its channels,
// can-do answer and latency are set before the plug-in is loaded; then come Init, a cleared log
// where earlier lines would disturb, the blocks, and the reading of the log. The two peer tests at
// the end use real plug-ins and judge by samples alone.
TEST(VSTAudioProcessing, SpeakerArrangementsFollowTheChannelCounts) {
  struct Case {
    int pluginIn, pluginOut, initIn, initOut;
    const char* sent;
  };
  // A line gives type/count for the inputs, then for the outputs. The count is the smaller of what
  // the plug-in has and what Init asks for: with 3 inputs and no outputs against a request of 3
  // and 2, it is 3 and 0, hence "-2/3 -1/0".
  const Case cases[] = {
      {2, 2, 2, 2, "speakers 1/2 1/2"},         // stereo both ways
      {2, 2, 2, 0, "speakers 1/2 -1/0"},        // no outputs: empty
      {2, 2, 1, 1, "speakers 0/1 0/1"},         // mono
      {2, 2, 6, 6, "speakers 1/2 1/2"},         // never more than the plug-in has
      {12, 10, 12, 10, "speakers -2/12 -2/10"}, // user-defined, records beyond 8 speakers
      {3, 0, 3, 2, "speakers -2/3 -1/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    Recorder recorder;
    recorder.setChannels(c.pluginIn, c.pluginOut);
    auto plugin = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(plugin);
    plugin->GetAudioProcessor().Init(48000.0, initParams(256, c.initIn, c.initOut));
    // The comparison is with the complete list, so a second arrangement sent during the load or by
    // Init would fail it too.
    EXPECT_EQ(linesStartingWith(recorder.log(), "speakers"), std::vector<std::string>{c.sent});
  }
}

TEST(VSTAudioProcessing, BlocksAreSlicedAtThePromisedSizeOr1024) {
  struct Case {
    int maxBlockSize, length;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> four1024(4, "process 1024");
  // A maximum of 0 promises nothing and gives slices of 1024, so 2500 frames become 1024 + 1024 +
  // 452. A promise of 4096 goes through in one call, which shows that 1024 is the fallback and not
  // a ceiling.
  const Case cases[] = {
      {0, 4096, four1024},
      {0, 1000, {"process 1000"}},
      {0, 2500, {"process 1024", "process 1024", "process 452"}},
      {4096, 4096, {"process 4096"}},
      {512, 300, {"process 300"}},
      // Longer than promised: sliced at the promised size.
      {512, 1300, {"process 512", "process 512", "process 276"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maxBlockSize << " " << c.length);
    Recorder recorder;
    auto plugin = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(plugin);
    auto& processor = plugin->GetAudioProcessor();
    processor.Init(44100.0, initParams(c.maxBlockSize, 2, 2));
    Streams in(2, c.length), out(2, c.length);
    // The value is the frame number, with the sign telling the channels apart, so a slice written
    // to the wrong offset or channel gives a wrong number. Numbers this small are exact in a
    // float.
    for (int k = 0; k < c.length; ++k) {
      in.at(0, k) = static_cast<float>(k);
      in.at(1, k) = -static_cast<float>(k);
    }
    recorder.clear();
    process(processor, &in, &out, c.length);
    EXPECT_EQ(linesStartingWith(recorder.log(), "process"), c.calls);
    // The recorder adds 1: every slice landed where it belongs.
    for (int k = 0; k < c.length; k += 97) {
      // Every 97th frame is enough to hit each slice at least twice, the shortest in a sliced case
      // being 276 frames. Frame 1067 of a longer block, for example, must come back as 1068.
      ASSERT_EQ(out.at(0, k), static_cast<float>(k) + 1.0f) << k;
      ASSERT_EQ(out.at(1, k), 1.0f - static_cast<float>(k)) << k;
    }
  }
}

TEST(VSTAudioProcessing, StreamsOfAnyStrideAndAMonoSourceReachThePlugin) {
  struct Case {
    const char* name;
    int inputs;
    bool interleaved;
  };
  for (const Case& c : {Case{"stereo", 2, false}, Case{"interleaved", 2, true}, Case{"mono source", 1, false},
                        Case{"no inputs", 0, false}}) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    auto plugin = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(plugin);
    auto& processor = plugin->GetAudioProcessor();
    processor.Init(48000.0, initParams(0, 2, 2));
    // With no promised size this splits into 1024 and 476 frames, so the stride has to be right at
    // the start of the second slice as well.
    const int length = 1500; // two slices
    Streams in(c.inputs, length, c.interleaved), out(2, length, c.interleaved);
    for (int ch = 0; ch < c.inputs; ++ch)
      for (int k = 0; k < length; ++k)
        in.at(ch, k) = static_cast<float>(k * (ch + 1));
    process(processor, c.inputs > 0 ? &in : nullptr, &out, length);
    for (int ch = 0; ch < 2; ++ch)
      for (int k = 0; k < length; ++k) {
        // A mono source feeds both plug-in inputs, so output channel 1 is then expected to carry
        // channel 0's signal.
        const int source = c.inputs == 1 ? 0 : ch;
        // At frame 10, channel 1 gives 10 * 2 + 1 = 21 from a stereo source and 11 from a mono
        // one. Without inputs the plug-in is given silence, and just the added 1 is left.
        const float expected = c.inputs == 0 ? 1.0f : static_cast<float>(k * (source + 1)) + 1.0f;
        ASSERT_EQ(out.at(ch, k), expected) << ch << " " << k;
      }
  }
}

TEST(VSTAudioProcessing, StrideOneStreamsAreHandedOverWithoutACopy) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  processor.Init(48000.0, initParams(0, 2, 2));
  for (const bool interleaved : {false, true}) {
    SCOPED_TRACE(interleaved ? "interleaved" : "stride 1");
    Streams in(2, 2048, interleaved), out(2, 2048, interleaved);
    process(processor, &in, &out, 2048);
    // The second slice's pointers: our own streams, advanced by the first.
    const auto [input, output] = recorder.lastBuffers();
    // Interleaved samples are not contiguous for one channel and must be copied out first. There
    // the plug-in has to see a different address, and the test insists on that as well.
    EXPECT_EQ(input == &in.at(0, 1024), !interleaved);
    EXPECT_EQ(output == &out.at(0, 1024), !interleaved);
  }
}

TEST(VSTAudioProcessing, MainsComeInPairsAroundEveryReconfiguration) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  recorder.clear();
  processor.Init(44100.0, initParams(64, 2, 2));
  Streams in(2, 64), out(2, 64);
  process(processor, &in, &out, 64);
  processor.Init(48000.0, initParams(128, 2, 2));
  processor.Stop();
  processor.Start();
  processor.Init(48000.0, initParams(128, 2, 2));
  std::vector<std::string> calls;
  // An empty prefix matches each line, so this walks the complete log in order. The blank after
  // "dispatch 12" keeps opcodes such as 120 out.
  for (const std::string& line : linesStartingWith(recorder.log(), ""))
    if (line.rfind("dispatch 12 ", 0) == 0 || line.rfind("process", 0) == 0)
      calls.push_back(line);
  // Traced in order: the first Init turns the mains on with no off before it, then comes the
  // block. The second Init gives off and on, Stop gives off, Start gives on, and the last Init
  // gives off and on again.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"dispatch 12 0 1", "process 64", "dispatch 12 0 0", "dispatch 12 0 1",
                                      "dispatch 12 0 0", "dispatch 12 0 1", "dispatch 12 0 0", "dispatch 12 0 1"}));
}

TEST(VSTAudioProcessing, AnInitOnAnotherThreadNeverMeetsABlock) {
  // A slot's audio I/O changed while the host plays: Init runs on the UI
  // thread while blocks run. No block may reach the plug-in between its
  // mains off and on (nor use the slice buffers Init replaces: the sliced
  // interleaved blocks go through them, alternately 256 and 512 frames).
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  processor.Init(48000.0, initParams(256, 2, 2));
  // The mains are on when the log is emptied, which is the state the scan below begins with.
  recorder.clear();
  std::atomic<bool> done{false};
  std::thread ui([&] {
    for (int i = 0; i < 1000; ++i)
      processor.Init(48000.0, initParams(i % 2 == 0 ? 512 : 256, 2, 2));
    done = true;
  });
  // 700 interleaved frames take 256 + 256 + 188 or 512 + 188, depending on which Init came last,
  // so a block needs the slice buffers more than once.
  Streams in(2, 700, true), out(2, 700, true);
  in.fill(0.25f);
  // Blocks that find Init holding the plug-in pass their input on, so on a
  // loaded machine every block of the race may miss it: a few run after it.
  int blocksAfter = 0;
  while (blocksAfter < 3) {
    // Read before the block. If it were read afterwards, a block that began while Init was still
    // at work could be counted as one that came after it.
    const bool initsOver = done;
    process(processor, &in, &out, 700);
    if (initsOver)
      ++blocksAfter;
  }
  // Nothing between the start of the thread and this join may leave the test, because destroying a
  // joinable std::thread ends the program. Joining first also means that no Init is still logging
  // while the log is read.
  ui.join();
  bool on = true;
  int inside = 0, processed = 0;
  for (const std::string& line : linesStartingWith(recorder.log(), "")) {
    if (line.rfind("dispatch 12 0 0", 0) == 0)
      on = false;
    else if (line.rfind("dispatch 12 0 1", 0) == 0)
      on = true;
    else if (line.rfind("process", 0) == 0)
      (on ? processed : inside) += 1;
  }
  EXPECT_EQ(inside, 0) << "blocks reached the plug-in while Init had it off";
  // Guards against an empty success: had every block been passed on during the race, the check
  // above would hold without having tested anything.
  EXPECT_GT(processed, 0);
}

TEST(VSTAudioProcessing, BypassIsThePluginsOwnOrOursDelayedByItsLatency) {
  for (const bool soft : {true, false}) {
    SCOPED_TRACE(soft ? "soft bypass" : "host bypass");
    Recorder recorder;
    // Answering "bypass" makes the plug-in handle it itself; the empty answer leaves the bypass to
    // the host.
    recorder.setCanDo(soft ? "bypass" : "");
    recorder.setLatency(100);
    auto plugin = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(plugin);
    auto& processor = plugin->GetAudioProcessor();
    // 300 does not divide the ring: the kept samples wrap around its end.
    processor.Init(48000.0, initParams(300, 2, 2));
    const int length = 300;
    Streams in(2, length), out(2, length);
    // Counts the frames fed so far. Each input sample is its own position in the stream, so an
    // output value says directly which input frame it came from.
    long n = 0;
    auto next = [&](bool bypassed) {
      for (int k = 0; k < length; ++k) {
        in.at(0, k) = static_cast<float>(n + k);
        in.at(1, k) = static_cast<float>(-(n + k));
      }
      processor.SetBypass(bypassed);
      process(processor, &in, &out, length);
      n += length;
    };
    // Past the end of the delay ring (32768 samples, 110 blocks) before switching over.
    for (int b = 0; b < 130; ++b)
      next(false);
    recorder.clear();
    next(true);
    // The call has already moved n on, so this steps back to the first frame of the block just
    // run. After 131 blocks n is 39300 and first is 39000.
    const long first = n - length;
    if (soft) {
      EXPECT_EQ(linesStartingWith(recorder.log(), "process"), std::vector<std::string>{"process 300"});
      // Opcode 44 with value 1 switches the plug-in's own bypass on. It is sent once, and the
      // plug-in goes on receiving blocks, which is why the recorder's added 1 is still in the
      // output.
      EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 44 "), std::vector<std::string>{"dispatch 44 0 1"});
      EXPECT_EQ(out.at(0, 0), static_cast<float>(first) + 1.0f);
      continue;
    }
    // In the host's bypass the plug-in is not called at all, neither to process nor to be told
    // about it.
    EXPECT_TRUE(linesStartingWith(recorder.log(), "process").empty());
    EXPECT_TRUE(linesStartingWith(recorder.log(), "dispatch 44 ").empty());
    // Seamless: the samples before the switch come from the running plug-in's input.
    for (int k = 0; k < length; ++k) {
      // With a latency of 100 and first at 39000, the block starts with 38900. Its first 100
      // samples come from the block before the switch, so the delay ring must be filled while the
      // plug-in is still running.
      ASSERT_EQ(out.at(0, k), static_cast<float>(first + k - 100)) << k;
      ASSERT_EQ(out.at(1, k), static_cast<float>(-(first + k - 100))) << k;
    }
    next(false);
    // Once bypass is off, the first sample is the plug-in's again: the current input plus 1, with
    // no delay from the ring.
    EXPECT_EQ(out.at(0, 0), static_cast<float>(n - length) + 1.0f);
  }
}

TEST(VSTAudioProcessing, BypassedOutputsWithoutAnInputAreSilent) {
  Recorder recorder;
  recorder.setCanDo("");
  // One input against two outputs leaves the second output without a counterpart to copy from.
  recorder.setChannels(1, 2);
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  processor.Init(48000.0, initParams(64, 1, 2));
  processor.SetBypass(true);
  Streams in(1, 64), out(2, 64);
  in.fill(0.5f);
  // A value that neither the input nor silence has, so an output left untouched would show.
  out.fill(7.0f);
  process(processor, &in, &out, 64);
  EXPECT_EQ(out.at(0, 10), 0.5f);
  // The stream must be marked silent and hold zeros too, for a reader that ignores the mark.
  EXPECT_TRUE(out.view().GetItem(1).IsSilent());
  EXPECT_EQ(out.at(1, 10), 0.0f);
}

TEST(VSTAudioProcessing, MIDIInGoesToTheSliceThatHoldsIt) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  processor.Init(48000.0, initParams(0, 2, 2));
  MIDI::CBufferMIDITarget midi(16);
  midi.ReceiveEvent(MIDI::CMIDIEvent(0x90, 60, 100, 3, 0.0));
  // The fraction is cut off, not rounded: 5.7 is sent as frame 5.
  midi.ReceiveEvent(MIDI::CMIDIEvent(0xB0, 7, 1, 3, 5.7));
  midi.ReceiveEvent(MIDI::CMIDIEvent(0x80, 60, 0, 3, 1500.0));
  Streams in(2, 2048), out(2, 2048);
  recorder.clear();
  process(processor, &in, &out, 2048, &midi);
  // The same buffer is given twice and yields all its events both times, so processing does not
  // use them up. This block fits in one call, and with no slice to choose, the event at 1500 is
  // passed along unchanged.
  process(processor, &in, &out, 1000, &midi);
  std::vector<std::string> calls;
  for (const std::string& line : linesStartingWith(recorder.log(), ""))
    if (line.rfind("events", 0) == 0 || line.rfind("process", 0) == 0)
      calls.push_back(line);
  // Each slice gets its events just before its process call, with times counted from the slice's
  // start: 1500 - 1024 = 476 in the second.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"events 0:903c64 5:b00701", "process 1024", "events 476:803c00", "process 1024",
                                      // One call: every time as it is, beyond the block too.
                                      "events 0:903c64 5:b00701 1500:803c00", "process 1000"}));
}

TEST(VSTAudioProcessing, AtMost2048EventsABlock) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  processor.Init(48000.0, initParams(512, 2, 2));
  MIDI::CBufferMIDITarget midi(3000);
  // The note stays within 0 to 127 and the time within the 512-frame block, so the number of
  // events is the one thing out of bounds.
  for (int e = 0; e < 3000; ++e)
    midi.ReceiveEvent(MIDI::CMIDIEvent(0x90, static_cast<std::uint8_t>(e % 128), 1, 3, e % 512));
  Streams in(2, 512), out(2, 512);
  recorder.clear();
  process(processor, &in, &out, 512, &midi);
  const auto sent = linesStartingWith(recorder.log(), "events");
  // Fatal, because sent[0] is read next and an empty list has no such element.
  ASSERT_EQ(sent.size(), 1u);
  // An event is logged as time:bytes, so the colons count the events. Of the 3000, 952 are not
  // handed over.
  EXPECT_EQ(std::count(sent[0].begin(), sent[0].end(), ':'), 2048);
}

TEST(VSTAudioProcessing, MIDIOutReachesTheBlocksTargetOrWaitsForTheNext) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  processor.Init(48000.0, initParams(64, 2, 2));
  Streams in(2, 64), out(2, 64);
  // Sent from the editor between blocks.
  VstMidiEvent note{};
  note.type = kVstMidiType;
  note.byteSize = sizeof note;
  note.deltaFrames = 3;
  note.midiData[0] = static_cast<char>(0x91);
  note.midiData[1] = 62;
  note.midiData[2] = 70;
  VstEvents block{};
  block.numEvents = 1;
  // The VST2 event structures share their leading fields, and the type set above tells the
  // receiver which one it has. The list stores pointers, so note must stay alive during the call.
  block.events[0] = reinterpret_cast<VstEvent*>(&note);
  EXPECT_EQ(recorder.callHost(audioMasterProcessEvents, 0, 0, &block), 1);
  process(processor, &in, &out, 64); // no target: still waiting
  MIDI::CBufferMIDITarget target(8);
  // Turned on after the first block, so that block adds no event of its own to the one waiting.
  recorder.midiOutInProcess(true);
  process(processor, &in, &out, 64, nullptr, &target);
  // The waiting event comes first, then the one sent during this block. The fatal check protects
  // the two reads by index below.
  ASSERT_EQ(target.GetCount(), 2);
  EXPECT_EQ(target.GetItem(0).GetData()[0], 0x91);
  // The frame offset is kept as it was sent, although a block without a target has run in the
  // meantime.
  EXPECT_EQ(target.GetItem(0).GetTime(), 3.0);
  // Sent inside processReplacing.
  EXPECT_EQ(target.GetItem(1).GetData()[0], 0x90);
  EXPECT_EQ(target.GetItem(1).GetData()[1], 64);
  EXPECT_EQ(target.GetItem(1).GetTime(), 1.0);
}

TEST(VSTAudioProcessing, TimeInformationWithAndWithoutTransport) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  processor.Init(48000.0, initParams(64, 2, 2));
  // Asked for once and read after each block below: the host refreshes the record behind this
  // pointer, so the plug-in does not have to ask again.
  const auto* info = reinterpret_cast<const VstTimeInfo*>(recorder.callHost(audioMasterGetTime));
  ASSERT_TRUE(info);
  Streams in(2, 64), out(2, 64);
  process(processor, &in, &out, 64);
  // With no transport the record still carries a usable tempo, while the missing valid flag says
  // that it is a default.
  EXPECT_EQ(info->tempo, 100.0);
  EXPECT_EQ(info->flags & kVstTempoValid, 0);
  EXPECT_EQ(info->timeSigNumerator, 4);
  EXPECT_EQ(info->timeSigDenominator, 4);
  // An exact comparison: no transport, cycle, time signature or SMPTE flag may be set when there
  // is nothing to take it from.
  EXPECT_EQ(info->flags, kVstNanosValid | kVstPpqPosValid | kVstBarsValid);
  EXPECT_EQ(info->sampleRate, 48000.0);
  const double before = info->nanoSeconds;
  EXPECT_GT(before, 0.0);

  Transport transport;
  const VstInt32 playing = kVstTransportPlaying | kVstTransportCycleActive | kVstCyclePosValid | kVstSmpteValid |
                           kVstNanosValid | kVstTempoValid | kVstPpqPosValid | kVstBarsValid | kVstTimeSigValid;
  // The changed flag belongs to the first block that sees the transport and is gone in the second,
  // though all else stays equal.
  for (const VstInt32 flags : {playing | kVstTransportChanged, playing}) {
    process(processor, &in, &out, 64, nullptr, nullptr, &transport);
    EXPECT_EQ(info->flags, flags);
  }
  // The positions agree with one another: 96000 samples at 48 kHz are 2 seconds, which at 120
  // beats a minute is 4 quarter notes.
  EXPECT_EQ(info->samplePos, 96000.0);
  EXPECT_EQ(info->tempo, 120.0);
  EXPECT_EQ(info->ppqPos, 4.0);
  // A 3/8 bar is 1.5 quarter notes long, so bars start at 0, 1.5, 3 and 4.5, and position 4 lies
  // in the one that starts at 3.
  EXPECT_EQ(info->barStartPos, 3.0);
  EXPECT_EQ(info->cycleStartPos, 2.0);
  EXPECT_EQ(info->cycleEndPos, 6.0);
  EXPECT_EQ(info->timeSigNumerator, 3);
  EXPECT_EQ(info->timeSigDenominator, 8);
  // VST2 counts this in eightieths of a frame, so 120 is one and a half frames.
  EXPECT_EQ(info->smpteOffset, 120);
  EXPECT_EQ(info->smpteFrameRate, kVstSmpte25fps);
  EXPECT_GE(info->nanoSeconds, before);
  transport.playing = false;
  process(processor, &in, &out, 64, nullptr, nullptr, &transport);
  // Stopping counts as a change too: playing goes off and changed comes on in the same block. The
  // mask leaves the other flags out of it.
  EXPECT_EQ(info->flags & (kVstTransportChanged | kVstTransportPlaying), kVstTransportChanged);
}

// A plug-in that names the fields it needs without the system time gets
// records without it (the clock is not read for it every block); the
// first ask for it, or for everything, fills it at once and from then on.
TEST(VSTAudioProcessing, TheSystemTimeIsFilledOnlyOnceAPluginAsksForIt) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  auto& processor = plugin->GetAudioProcessor();
  processor.Init(48000.0, initParams(64, 2, 2));
  const auto* info =
      reinterpret_cast<const VstTimeInfo*>(recorder.callHost(audioMasterGetTime, 0, kVstTempoValid | kVstPpqPosValid));
  ASSERT_TRUE(info);
  Streams in(2, 64), out(2, 64);
  Transport transport;
  // Goes from no transport to one and back, because the flags are put together differently in the
  // two cases and neither may bring the time in.
  for (Transport* t : {static_cast<Transport*>(nullptr), &transport, static_cast<Transport*>(nullptr)}) {
    process(processor, &in, &out, 64, nullptr, nullptr, t);
    EXPECT_EQ(info->flags & kVstNanosValid, 0);
    EXPECT_EQ(info->nanoSeconds, 0.0);
  }
  EXPECT_FALSE(plugin->GetVSTProcessor().IsSystemTimeWanted());
  plugin.reset(); // the recording plug-in's host calls go to its newest instance

  // The first filter names the time itself; zero names no field and counts as asking for
  // everything.
  for (const VstIntPtr filter : {VstIntPtr{kVstNanosValid}, VstIntPtr{0}}) {
    // A new instance for each filter, since a plug-in that has asked once goes on getting the time
    // and would hide what the second filter does.
    auto fresh = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(fresh);
    fresh->GetAudioProcessor().Init(48000.0, initParams(64, 2, 2));
    process(fresh->GetAudioProcessor(), &in, &out, 64);
    const auto* asked = reinterpret_cast<const VstTimeInfo*>(recorder.callHost(audioMasterGetTime, 0, filter));
    ASSERT_TRUE(asked);
    // Filled by the ask itself, inside the block it comes in.
    EXPECT_NE(asked->flags & kVstNanosValid, 0) << filter;
    const double first = asked->nanoSeconds;
    EXPECT_GT(first, 0.0) << filter;
    // Runs without a further ask, so the time found afterwards was filled in by the block.
    process(fresh->GetAudioProcessor(), &in, &out, 64);
    EXPECT_NE(asked->flags & kVstNanosValid, 0) << filter;
    // Not strictly greater, as two readings of the clock may be equal.
    EXPECT_GE(asked->nanoSeconds, first) << filter;
  }
}

// Debian's LSP limiter reports a latency of 240 samples at 48 kHz once it
// has run a few blocks; under our bypass its output is its input delayed by
// exactly that.
TEST(VSTAudioProcessingPeers, LspLimiterBypassedGivesItsInputDelayedByItsLatency) {
  const std::string path = std::string(lmx::hosting_test::kLspFolder) + "limiter-stereo.so";
  LMX_REQUIRE_PEER(path);
  lmx::hosting_test::keepPeerMapped(path);
  std::string reason;
  auto plugin = LoadVSTPlugin(path, 0, &reason);
  ASSERT_TRUE(plugin) << reason;
  auto& processor = plugin->GetAudioProcessor();
  // The delay measured here is the host's. A plug-in with a bypass of its own would take the other
  // path.
  ASSERT_FALSE(plugin->GetVSTProcessor().HasSoftBypass());
  processor.Init(48000.0, initParams(512, 2, 2));
  const int length = 512;
  Streams in(2, length), out(2, length);
  std::uint32_t seed = 12345;
  // Keeps all of channel 0 since the start, so a delayed sample can be looked up across block
  // borders.
  std::vector<float> signal;
  auto block = [&] {
    for (int k = 0; k < length; ++k) {
      // A fixed seed and unsigned wrap-around give the same noise in every run.
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits, centred on zero and divided by 2^25, lie from -0.25 up to just below
      // 0.25. Such values, and their halves, are exact in a float, so the delayed output can be
      // compared for equality.
      const float x =
          static_cast<float>(static_cast<std::int32_t>(seed >> 8) - (1 << 23)) / static_cast<float>(1 << 25);
      signal.push_back(x);
      in.at(0, k) = x;
      in.at(1, k) = -x * 0.5f;
    }
    process(processor, &in, &out, length);
  };
  // The latency appears after some blocks, so this runs until it does and gives up after 50; the
  // fatal check then stops the test.
  for (int b = 0; b < 50 && processor.GetLatency() != 240; ++b)
    block();
  ASSERT_EQ(processor.GetLatency(), 240);
  // One more block with the latency settled before the switch to bypass.
  block();
  processor.SetBypass(true);
  for (int b = 0; b < 3; ++b) {
    block();
    const std::size_t first = signal.size() - length;
    for (int k = 0; k < length; ++k) {
      // At k = 0 this reaches 240 samples back, to frame 272 of the previous block. Blocks have
      // already been run by then, so the index cannot fall below zero.
      const float x = signal[first + static_cast<std::size_t>(k) - 240];
      ASSERT_EQ(out.at(0, k), x) << b << " " << k;
      ASSERT_EQ(out.at(1, k), -x * 0.5f) << b << " " << k;
    }
  }
}

TEST(VSTAudioProcessingPeers, KarsSoundsAfterANoteOn) {
  LMX_REQUIRE_PEER(lmx::hosting_test::kDpfKars);
  lmx::hosting_test::keepPeerMapped(lmx::hosting_test::kDpfKars);
  std::string reason;
  auto plugin = LoadVSTPlugin(lmx::hosting_test::kDpfKars, 0, &reason);
  ASSERT_TRUE(plugin) << reason;
  auto& processor = plugin->GetAudioProcessor();
  // An instrument: no inputs, one output, and so no input stream in the blocks below.
  processor.Init(48000.0, initParams(512, 0, 1));
  Streams out(1, 512);
  // Runs one block and returns the sum of its squared samples, which is zero for complete silence
  // alone.
  auto energy = [&](const MIDI::MIDIEvents* midi) {
    process(processor, nullptr, &out, 512, midi);
    double sum = 0.0;
    for (int k = 0; k < 512; ++k)
      sum += static_cast<double>(out.at(0, k)) * out.at(0, k);
    return sum;
  };
  // Silence before the note shows that the sound measured later was caused by it.
  EXPECT_EQ(energy(nullptr), 0.0);
  MIDI::CBufferMIDITarget note(1);
  note.ReceiveEvent(MIDI::CMIDIEvent(0x90, 60, 100, 3, 0.0));
  // The note is given to one block, and four more run without events, so a slow attack still has
  // 2560 frames, about 53 ms, to be heard.
  double sound = energy(&note);
  for (int b = 0; b < 4; ++b)
    sound += energy(nullptr);
  EXPECT_GT(sound, 1e-3);
}

} // namespace
} // namespace Wicker::Audio::VSTHost
