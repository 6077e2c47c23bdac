// The hosted VST3 processor against the test module: configuration
// probing, blocks cut into pieces, parameter changes, MIDI in both
// directions, our own bypass, the idle flush, the set-up that Process does
// not wait for, and an audio path that allocates nothing.
#include "Wicker/Hosting/VST3/CVST3AudioProcessor.h"
#include "Wicker/Hosting/VST3/CVST3PluginAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <utility>

#include "RealTimeProbe.h"
#include "VST3TestModule.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"

using namespace Wicker::Audio;
using namespace Wicker::Audio::VST3Host;
using namespace lmx::vst3host;
using namespace platform::vst3::speaker;
namespace t = lmx::vst3test;

namespace {

/// Host channels of one length: streams over vectors the test reads.
struct CHostChannels {
  // The host list is handed the address of the streams, and each stream a view of one vector in
  // data, so a test can write samples in before Process and read the results out of data
  // afterwards. Neither vector may be resized once built, because the borrowed pointers would
  // dangle.
  CHostChannels(int channels, int length)
      : data(static_cast<std::size_t>(channels), std::vector<float>(static_cast<std::size_t>(length))),
        streams(static_cast<std::size_t>(channels)), list(channels, streams.data(), false) {
    // The streams get their buffers after the list was built on them; that works because the list
    // was given their address and not their contents.
    for (int c = 0; c < channels; ++c)
      streams[static_cast<std::size_t>(c)].Borrow(data[static_cast<std::size_t>(c)].data(), length);
  }
  // The order of these three members matters: members are initialised in declaration order, and
  // the list's initialiser calls streams.data(), so the streams must exist by then.
  std::vector<std::vector<float>> data;
  std::vector<DSP::CAudioStream> streams;
  DSP::CAudioStreams list;
};

/// The host's events of one block.
class CEvents : public virtual MIDI::MIDIEvents {
public:
  explicit CEvents(std::vector<MIDI::CMIDIEvent> events) : mEvents(std::move(events)) {}
  int GetCount() const override { return static_cast<int>(mEvents.size()); }
  const MIDI::IConstMIDIEvent& GetItem(int index) const override { return mEvents[static_cast<std::size_t>(index)]; }

private:
  std::vector<MIDI::CMIDIEvent> mEvents;
};

// Keeps a copy of every event the processor sends out, in order of arrival, whether it comes
// singly or as a list.
class CRecordingTarget : public virtual MIDI::IMIDITarget {
public:
  bool ReceiveEvent(const MIDI::IConstMIDIEvent& event) override {
    // Growing the vector allocates, and this runs inside Process, so a test that counts
    // allocations has to reserve room first.
    received.emplace_back(event);
    return true;
  }
  bool ReceiveEvents(const MIDI::MIDIEvents& events) override {
    for (int i = 0; i < events.GetCount(); ++i)
      ReceiveEvent(events.GetItem(i));
    return true;
  }
  std::vector<MIDI::CMIDIEvent> received;
};

/// The processing lines of the log ("<name>.process ..."), in order.
std::vector<std::string> ProcessLines(const CTestModuleLog& log, const std::string& name) {
  std::vector<std::string> out;
  // A match at position 0 means the line starts with the prefix. For "gain" that takes
  // "gain.process samples=64 ..." and leaves out "gain.point ...", "gain.time ..." and
  // "gain.setProcessing 1".
  for (const std::string& line : log.Lines())
    if (line.rfind(name + ".process", 0) == 0)
      out.push_back(line);
  return out;
}

// Loads one class of the test module and owns its adapter for the length of a test. A failed load
// is reported with its reason but does not stop the test, since a constructor cannot use the
// ASSERT macros; that is why each test asserts on adapter before it calls Processor or Init, which
// both dereference it.
struct CLoaded {
  explicit CLoaded(const platform::vst3::Uid& cid) {
    std::string reason;
    adapter = LoadVST3Plugin(TestModulePath(), cid, &reason);
    EXPECT_TRUE(adapter) << reason;
  }
  CVST3AudioProcessor& Processor() { return adapter->GetVST3Processor(); }
  // Sets up configuration 0 at 48 kHz. A maxBlock of 0 leaves the piece length to the processor,
  // which then cuts at 1024 samples: the tests that pass 0 see a block of 3000 run as 1024, 1024
  // and 952.
  void Init(int maxBlock) {
    Plugin::InitParams params;
    params.maxBlockSize = maxBlock;
    params.configurationIndex = 0;
    Processor().Init(48000.0, params);
  }
  std::unique_ptr<CVST3PluginAdapter> adapter;
};

TEST(VST3AudioProcessor, ArrangementsByChannelCountFollowTheStandardLayouts) {
  EXPECT_EQ(kEmpty, SpeakerArrangementForChannels(0));
  EXPECT_EQ(kSpeakerM, SpeakerArrangementForChannels(1));
  EXPECT_EQ(kSpeakerL | kSpeakerR, SpeakerArrangementForChannels(2));
  EXPECT_EQ(kSpeakerL | kSpeakerR | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs,
            SpeakerArrangementForChannels(6));
  // 22.2 has 24 speakers, among them both LFEs and the bottom row.
  const auto full = SpeakerArrangementForChannels(24);
  EXPECT_EQ(24, platform::vst3::speakerCount(full));
  EXPECT_TRUE((full & kSpeakerLfe2) && (full & kSpeakerBfr) && (full & kSpeakerTsl));
  // Sixteen channels take exactly the sixteen lowest speaker bits.
  EXPECT_EQ(0xFFFFu, SpeakerArrangementForChannels(16));
  // Whatever the layout, the number of speaker bits must equal the channel count, from the empty
  // arrangement up to 24.
  for (int n = 0; n <= 24; ++n)
    EXPECT_EQ(n, platform::vst3::speakerCount(SpeakerArrangementForChannels(n))) << n;
}

TEST(VST3AudioProcessor, ProbingGivesConfigurationZeroAndOnePerAcceptedPair) {
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  auto& list = plugin.Processor().GetProcessInfo().GetIOConfigurations();
  // 1 to 8 channels each way: 64 pairs, of which 2 x 2 is configuration 0.
  ASSERT_EQ(64, list.GetCount());
  EXPECT_EQ(2, list.GetItem(0).GetInputs().GetCount());
  EXPECT_EQ(2, list.GetItem(0).GetOutputs().GetCount());
  // Collects the pairs seen. With 64 entries and no duplicates, finding all 64 pairs in the loops
  // at the end proves that the list holds those pairs and nothing else.
  std::set<std::pair<int, int>> pairs;
  for (int i = 0; i < list.GetCount(); ++i) {
    auto& config = list.GetItem(i);
    const int in = config.GetInputs().GetCount();
    const int out = config.GetOutputs().GetCount();
    // insert gives false in second when the pair was already there, which is how a configuration
    // listed twice shows up.
    EXPECT_TRUE(pairs.insert({in, out}).second) << "duplicate " << in << " x " << out;
    ASSERT_EQ(1, config.GetInputBuses().GetCount());
    EXPECT_STREQ("Stereo In", config.GetInputBuses().GetItem(0).GetName());
    EXPECT_EQ(in, config.GetInputBuses().GetItem(0).GetChannelCount());
    // Each configuration's arrangements are those it was accepted with.
    const auto& arrangements = plugin.Processor().GetArrangements(i);
    // One arrangement for the input bus, then one for the output bus. The count is asserted
    // because both are indexed below.
    ASSERT_EQ(2u, arrangements.size());
    EXPECT_EQ(SpeakerArrangementForChannels(in), arrangements[0]);
    EXPECT_EQ(SpeakerArrangementForChannels(out), arrangements[1]);
  }
  for (int in = 1; in <= 8; ++in)
    for (int out = 1; out <= 8; ++out)
      EXPECT_EQ(1u, pairs.count({in, out})) << in << " x " << out;
}

TEST(VST3AudioProcessor, ABlockLongerThanTheSetUpRunsInPiecesWithTheChangesInTheFirst) {
  CTestModuleLog log;
  // The log is declared before the plug-in, so it is destroyed after it and is still there while
  // the plug-in is released.
  ASSERT_TRUE(log.IsValid());
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  plugin.Init(0);
  CHostChannels in(2, 3000);
  CHostChannels out(2, 3000);
  plugin.Processor().GetParams().GetItem(0).SetValue(1.5); // plain gain: normalised 0.75
  // Cleared after the set-up and the stored value, so the lines counted below come from the one
  // Process call.
  log.Clear();
  Plugin::ProcessContext context;
  context.inputs = &in.list;
  context.outputs = &out.list;
  context.length = 3000;
  plugin.Processor().Process(context);
  const auto lines = ProcessLines(log, "gain");
  ASSERT_EQ(3u, lines.size()) << log.Text();
  EXPECT_EQ("gain.process samples=1024 changes=1 notes=0", lines[0]);
  EXPECT_EQ("gain.process samples=1024 changes=0 notes=0", lines[1]);
  EXPECT_EQ("gain.process samples=952 changes=0 notes=0", lines[2]);
  EXPECT_EQ(1, CountLines(log, "gain.point id=100 offset=0 value=0.7500"));
  // An unchanged value is not sent again.
  log.Clear();
  // The same context again with no new value. The piece of 1024 that carried the change last time
  // must now report none.
  plugin.Processor().Process(context);
  EXPECT_EQ(0, CountLines(log, "gain.process samples=1024 changes=1 notes=0")) << log.Text();
}

// Blocks after which no value was stored send nothing; a value stored in
// any of the three ways (the framework's set, the host's plain set, the
// plug-in's own edit) reaches the next block once, however many quiet blocks
// came before.
TEST(VST3AudioProcessor, AValueStoredAnyWayReachesTheNextBlockOnce) {
  // One way to store a value, and the point the plug-in must receive for it. The lambdas capture
  // nothing, so they convert to plain function pointers.
  struct SCase {
    const char* way;
    void (*store)(CVST3PluginAdapter&);
    const char* point;
  };
  // The first two ways take a plain gain from 0 to 2, which is halved on its way to the plug-in:
  // 1.5 arrives as 0.75 and 0.5 as 0.25. performEdit takes a parameter id and a value that is
  // already normalised, so its 0.5 arrives unchanged.
  const SCase cases[] = {
      {"SetValue", [](CVST3PluginAdapter& a) { a.GetVST3Processor().GetParams().GetItem(0).SetValue(1.5); },
       "gain.point id=100 offset=0 value=0.7500"},
      {"SetParameter", [](CVST3PluginAdapter& a) { a.GetVST3Processor().SetParameter(0, 0.5); },
       "gain.point id=100 offset=0 value=0.2500"},
      {"performEdit", [](CVST3PluginAdapter& a) { a.GetComponentHandler()->performEdit(t::kProgramParam, 0.5); },
       "gain.point id=200 offset=0 value=0.5000"},
  };
  // A fresh plug-in for each way, so a value stored by one case cannot show up in the blocks of
  // the next.
  for (const SCase& c : cases) {
    CTestModuleLog log;
    ASSERT_TRUE(log.IsValid());
    CLoaded plugin(t::kGainClass);
    ASSERT_TRUE(plugin.adapter);
    plugin.Init(64);
    CHostChannels out(2, 64);
    Plugin::ProcessContext context;
    context.outputs = &out.list;
    context.length = 64;
    log.Clear();
    // Three blocks with nothing stored. They must send no change, and they must not use up or
    // block the change that follows.
    for (int block = 0; block < 3; ++block)
      plugin.Processor().Process(context);
    EXPECT_EQ(3, CountLines(log, "gain.process samples=64 changes=0 notes=0")) << c.way << "\n" << log.Text();
    c.store(*plugin.adapter);
    log.Clear();
    // The first of these two blocks must carry the stored value, the second must not repeat it.
    plugin.Processor().Process(context);
    plugin.Processor().Process(context);
    const auto lines = ProcessLines(log, "gain");
    ASSERT_EQ(2u, lines.size()) << c.way << "\n" << log.Text();
    EXPECT_EQ("gain.process samples=64 changes=1 notes=0", lines[0]) << c.way;
    EXPECT_EQ("gain.process samples=64 changes=0 notes=0", lines[1]) << c.way;
    EXPECT_EQ(1, CountLines(log, c.point)) << c.way << "\n" << log.Text();
  }
}

TEST(VST3AudioProcessor, TheSignalRunsThroughThePlugInAndAMonoHostFeedsBothChannels) {
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  plugin.Init(256);
  // One host input against the two inputs of configuration 0: the single channel has to reach
  // both, so both outputs are compared with the same ramp.
  CHostChannels in(1, 256);
  CHostChannels out(2, 256);
  // The ramp starts at 1, not 0, so the first real sample differs from the zeros the latency puts
  // before it. Output i holds input i - kLatency, whose value is i + 1 - kLatency.
  for (int i = 0; i < 256; ++i)
    in.data[0][static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  Plugin::ProcessContext context;
  context.inputs = &in.list;
  context.outputs = &out.list;
  context.length = 256;
  plugin.Processor().Process(context);
  // Default gain 1 (normalised 0.5), the module's latency: the input, later.
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 256; ++i)
      ASSERT_EQ(i < t::kLatency ? 0.0f : static_cast<float>(i + 1 - t::kLatency),
                out.data[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)])
          << c << " " << i;
}

/// A playing transport at 120 bpm in 3/4, position 1000 samples, 2.9
/// quarter notes into the piece, the bar starting at 0.
class CTransport : public virtual Plugin::ITransportInfo {
public:
  double GetTempo() override { return 120.0; }
  std::int32_t GetTimeSignatureNumerator() override { return 3; }
  std::int32_t GetTimeSignatureDenominator() override { return 4; }
  bool IsPlaying() override { return playing; }
  bool IsCycleActive() override { return false; }
  bool IsRecording() override { return false; }
  std::int64_t GetSamplePosition() override { return 1000; }
  double GetTimeInSeconds() override { return 1000.0 / 48000.0; }
  // Just before the end of the 3/4 bar. At 120 bpm and 48 kHz a quarter note is 24000 samples, so
  // the remaining 0.1 quarter lasts 2400 samples and the bar line falls inside the third piece of
  // 1024; the fourth piece is the first to start in the new bar.
  double GetMusicalPosition() override { return 2.9; }
  double GetBarStart() override { return 0.0; }
  double GetCycleStart() override { return 0.0; }
  double GetCycleEnd() override { return 0.0; }
  std::int32_t GetSMPTEFrameRate() override { return 0; }
  double GetSMPTEOffset() override { return 0.0; }
  // Public so that a test can stop the transport between two blocks without changing its position.
  bool playing = true;
};

TEST(VST3AudioProcessor, TheTimeContextAdvancesFromPieceToPiece) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  plugin.Init(0);
  CHostChannels out(2, 3000);
  CTransport transport;
  Plugin::ProcessContext context;
  context.outputs = &out.list;
  context.length = 3000;
  context.transport = &transport;
  // Valid: system time, tempo, signature, musical time, bar; playing.
  const unsigned flags = (1u << 8) | (1u << 10) | (1u << 13) | (1u << 9) | (1u << 11);
  // Playing adds bit 1, so the state is 12034 while the transport runs and 12032 once it is
  // stopped.
  const std::string playing = std::to_string(flags | (1u << 1));
  log.Clear();
  plugin.Processor().Process(context);
  // 1024 samples at 48 kHz and 120 bpm are 0.0427 quarter notes; the bar
  // of 3 quarters begins again at 3.
  ExpectInOrder(log, {"gain.time samples=1000 music=2.9000 bar=0.0000 tempo=120.0 sig=3/4 state=" + playing,
                      "gain.time samples=2024 music=2.9427 bar=0.0000 tempo=120.0 sig=3/4 state=" + playing,
                      "gain.time samples=3048 music=2.9853 bar=0.0000 tempo=120.0 sig=3/4 state=" + playing});
  // 5048 samples make four full pieces and one of 952. The fourth starts 3072 samples in: 1000 +
  // 3072 = 4072 samples and 2.9 + 3072 / 24000 = 3.028 quarters, with the bar start moved to 3.
  // The count begins at 1000 again because the position is taken from the transport for each
  // block, not carried over from the last one.
  context.length = 3000 + 1024 * 2;
  CHostChannels longer(2, context.length);
  context.outputs = &longer.list;
  log.Clear();
  plugin.Processor().Process(context);
  ExpectInOrder(log, {"gain.time samples=4072 music=3.0280 bar=3.0000 tempo=120.0 sig=3/4 state=" + playing});
  // Stopped: the position stays.
  transport.playing = false;
  context.length = 3000;
  // Back to the buffers of 3000 samples, so that the streams match the length again.
  context.outputs = &out.list;
  log.Clear();
  plugin.Processor().Process(context);
  EXPECT_EQ(3, CountLines(log, "gain.time samples=1000 music=2.9000 bar=0.0000 tempo=120.0 sig=3/4 state=" +
                                   std::to_string(flags)))
      << log.Text();
  // Without a transport only the system time is valid.
  context.transport = nullptr;
  log.Clear();
  plugin.Processor().Process(context);
  EXPECT_EQ(3, CountLines(log, "gain.time samples=0 music=0.0000 bar=0.0000 tempo=0.0 sig=0/0 state=256"))
      << log.Text();
}

TEST(VST3AudioProcessor, AOneChannelOutputIsCopiedToTheOtherHostOutputs) {
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  auto& list = plugin.Processor().GetProcessInfo().GetIOConfigurations();
  // Stays -1 if no configuration has two inputs and one output; the assertion after the loop then
  // ends the test before -1 is used as an index.
  int mono = -1;
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetItem(i).GetInputs().GetCount() == 2 && list.GetItem(i).GetOutputs().GetCount() == 1)
      mono = i;
  ASSERT_LE(0, mono);
  Plugin::InitParams params;
  params.maxBlockSize = 128;
  params.configurationIndex = mono;
  plugin.Processor().Init(48000.0, params);
  EXPECT_EQ(1, plugin.Processor().GetIOConfiguration().GetOutputs().GetCount());
  CHostChannels in(2, 128);
  CHostChannels out(2, 128);
  // Only the first input is filled. Had the second host output been fed from the second input it
  // would be silent, so equal outputs show that the single plug-in channel was copied.
  for (int i = 0; i < 128; ++i)
    in.data[0][static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  Plugin::ProcessContext context;
  context.inputs = &in.list;
  context.outputs = &out.list;
  context.length = 128;
  plugin.Processor().Process(context);
  // The last sample is input 127 - kLatency, whose value in the ramp is 128 - kLatency.
  EXPECT_EQ(static_cast<float>(128 - t::kLatency), out.data[0][127]);
  EXPECT_EQ(out.data[0], out.data[1]);
}

TEST(VST3AudioProcessor, MidiReachesThePieceThatHoldsItsPositionAndComesBack) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  plugin.Init(0);
  CHostChannels out(2, 3000);
  // The arguments are status, two data bytes, message length and position in the block. Position
  // 2000 lies in the second piece at 2000 - 1024 = 976, and 2999 in the third at 2999 - 2048 =
  // 951, its last sample. Position 3000 is one past the end of the block.
  CEvents events({MIDI::CMIDIEvent(0x91, 60, 127, 3, 2000.0), MIDI::CMIDIEvent(0x80, 61, 0, 3, 2999.0),
                  MIDI::CMIDIEvent(0x90, 62, 64, 3, 3000.0)});
  CRecordingTarget target;
  log.Clear();
  Plugin::ProcessContext context;
  context.outputs = &out.list;
  context.length = 3000;
  context.midiIn = &events;
  context.midiOut = &target;
  plugin.Processor().Process(context);
  const auto lines = ProcessLines(log, "gain");
  ASSERT_EQ(3u, lines.size()) << log.Text();
  EXPECT_EQ("gain.process samples=1024 changes=0 notes=0", lines[0]);
  EXPECT_EQ("gain.process samples=1024 changes=0 notes=1", lines[1]);
  // The note-off at 951 falls in this piece, yet the notes figure stays 0; the release is checked
  // through its own line below.
  EXPECT_EQ("gain.process samples=952 changes=0 notes=0", lines[2]);
  ExpectInOrder(
      log, {"gain.note on pitch=60 offset=976 velocity=1.0000", "gain.note off pitch=61 offset=951 velocity=0.0000"});
  // The event outside the block is not passed; the echoed note comes back
  // at its place in the block, on its channel.
  EXPECT_EQ(0, CountLines(log, "gain.note on pitch=62 offset=0 velocity=0.5039"));
  // Only the note-on comes back, not the note-off. The count is asserted because element 0 is read
  // next.
  ASSERT_EQ(1u, target.received.size());
  EXPECT_EQ(0x91, target.received[0].GetData()[0]);
  EXPECT_EQ(60, target.received[0].GetData()[1]);
  EXPECT_EQ(127, target.received[0].GetData()[2]);
  // The plug-in saw offset 976 in the second piece; the position handed to the host has the start
  // of that piece added back, 1024 + 976 = 2000.
  EXPECT_EQ(2000.0, target.received[0].GetTime());
}

TEST(VST3AudioProcessor, ControllerMessagesBecomePointsOfTheMappedParameter) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  plugin.Init(512);
  struct Case {
    MIDI::CMIDIEvent event;
    const char* line; ///< the point the plug-in receives, or null for none
  };
  // A pitch bend carries 14 bits, low byte first: 0x00, 0x40 is 64 * 128 = 8192, half the range.
  // The fourth argument is the message length, so a controller message of length 2 has no value
  // byte and must be ignored even though its number is mapped. Program 2 of the steps 0 to 4
  // becomes 2 / 4 = 0.5.
  const Case cases[] = {
      {MIDI::CMIDIEvent(0xE0, 0x00, 0x40, 3, 10.0), "gain.point id=100 offset=10 value=0.5000"}, // bend centre
      {MIDI::CMIDIEvent(0xE3, 0x00, 0x00, 3, 0.0), "gain.point id=100 offset=0 value=0.0000"},   // bend down
      {MIDI::CMIDIEvent(0xD0, 127, 0, 2, 5.0), "gain.point id=100 offset=5 value=1.0000"},       // pressure
      {MIDI::CMIDIEvent(0xB0, t::kGainController, 127, 3, 7.0), "gain.point id=100 offset=7 value=1.0000"},
      {MIDI::CMIDIEvent(0xB0, t::kGainController, 0, 2, 7.0), nullptr},                  // no value byte
      {MIDI::CMIDIEvent(0xB0, 1, 127, 3, 7.0), nullptr},                                 // unmapped controller
      {MIDI::CMIDIEvent(0xC0, 2, 0, 2, 3.0), "gain.point id=200 offset=3 value=0.5000"}, // program 2 of 0..4
      {MIDI::CMIDIEvent(0xC0, 5, 0, 2, 3.0), nullptr},                                   // above the steps
  };
  CHostChannels out(2, 512);
  for (const Case& c : cases) {
    CEvents events({c.event});
    log.Clear();
    Plugin::ProcessContext context;
    context.outputs = &out.list;
    context.length = 512;
    context.midiIn = &events;
    plugin.Processor().Process(context);
    // Counts the points of every parameter, so a case passes only when the expected point is the
    // sole one, and a null case only when there is none.
    int points = 0;
    for (const std::string& line : log.Lines())
      points += line.rfind("gain.point", 0) == 0;
    if (c.line) {
      EXPECT_EQ(1, CountLines(log, c.line)) << c.line << "\n" << log.Text();
      EXPECT_EQ(1, points) << log.Text();
    } else {
      EXPECT_EQ(0, points) << log.Text();
    }
  }
}

TEST(VST3AudioProcessor, WithoutABypassParameterTheBypassGivesTheInputDelayedByTheLatency) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  CLoaded plugin(t::kSynthClass);
  ASSERT_TRUE(plugin.adapter);
  auto& processor = plugin.Processor();
  // The synth class offers no bypass parameter, so the processor has to do the bypass itself.
  EXPECT_EQ(-1, processor.GetBypassParamIndex());
  EXPECT_EQ(1, processor.GetProgramParamIndex());
  plugin.Init(128);
  int fired = 0;
  // Counts the notifications. It lives on the stack and the event keeps a listener to it, so it is
  // removed before the test ends.
  struct CCount : Wicker::Core::ICommand {
    int* n;
    explicit CCount(int* count) : n(count) {}
    void Execute() override { ++*n; }
  } count(&fired);
  processor.GetBypassChangedEvent()->AddListener(&count);
  processor.SetBypass(true);
  // Setting the state it already has must not notify again, hence one call counted for two.
  processor.SetBypass(true);
  EXPECT_EQ(1, fired);
  EXPECT_TRUE(processor.IsBypassed());
  CHostChannels in(2, 128);
  // One output more than there are inputs, to see what the bypass does with a channel that has no
  // source.
  CHostChannels out(3, 128);
  log.Clear();
  // Each sample encodes its channel and its position: channel 0 runs from 1000 to 1255 and channel
  // 1 from 2000 to 2255, so a swapped channel or a wrong delay shows in the value.
  for (int block = 0; block < 2; ++block) {
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < 128; ++i)
        in.data[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
            static_cast<float>((c + 1) * 1000 + block * 128 + i);
    Plugin::ProcessContext context;
    context.inputs = &in.list;
    context.outputs = &out.list;
    context.length = 128;
    processor.Process(context);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < 128; ++i) {
        // The position across both blocks. It is negative only at the start of the first block,
        // where the delay is still empty; the start of the second block must give the end of the
        // first, so the delay line has to survive from call to call.
        const int at = block * 128 + i - t::kLatency;
        ASSERT_EQ(at < 0 ? 0.0f : static_cast<float>((c + 1) * 1000 + at),
                  out.data[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)])
            << block << " " << c << " " << i;
      }
    EXPECT_TRUE(out.streams[2].IsSilent()); // no input for it
  }
  // While our own bypass is on, the plug-in's process is not called at all.
  EXPECT_TRUE(ProcessLines(log, "synth").empty()) << log.Text();
  processor.GetBypassChangedEvent()->RemoveListener(&count);
}

// Blocks shorter and longer than the latency run through the plug-in while
// they also fill our bypass delay; the first bypassed block then starts with
// the last latency's input before it (zeros when that input was silent).
TEST(VST3AudioProcessor, TheBypassStartsFromTheLatencyOfInputBeforeIt) {
  for (const bool silent : {false, true}) {
    CTestModuleLog log;
    ASSERT_TRUE(log.IsValid());
    CLoaded plugin(t::kSynthClass);
    ASSERT_TRUE(plugin.adapter);
    auto& processor = plugin.Processor();
    plugin.Init(128);
    log.SetFaults(t::kQuietProcess);
    // The number of samples given so far. Input values depend on this running position and not on
    // the block, so the expected output can be worked out across block borders.
    int fed = 0;
    auto input = [](int c, int at) { return static_cast<float>((c + 1) * 1000 + at); };
    // Uses new buffers for each block, so the delay must have copied its input, as the earlier
    // buffers are gone by the time it is heard. The output is returned as a copy for the same
    // reason.
    auto run = [&](int length, bool quiet) {
      CHostChannels in(2, length);
      CHostChannels out(2, length);
      for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < length; ++i)
          in.data[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = input(c, fed + i);
        // The ramp stays in the buffer even when the stream is marked silent. The zeros expected
        // later therefore show that the processor goes by the flag and not by the samples.
        in.streams[static_cast<std::size_t>(c)].SetSilent(quiet);
      }
      Plugin::ProcessContext context;
      context.inputs = &in.list;
      context.outputs = &out.list;
      context.length = length;
      processor.Process(context);
      fed += length;
      return out.data;
    };
    // These lengths add up to 203 samples, and there must be at least kLatency of them: the
    // expected value below has no case for a position before the start.
    for (const int length : {20, 100, 7, 45, 31})
      run(length, silent);
    const int before = fed;
    processor.SetBypass(true);
    const auto out = run(64, false);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < 64; ++i) {
        const int at = before + i - t::kLatency;
        // Positions before the switch were marked silent in the silent run and must come out as
        // zeros; from the switch on, the input is audible in both runs.
        const float expected = at < before && silent ? 0.0f : input(c, at);
        ASSERT_EQ(expected, out[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)])
            << (silent ? "silent " : "") << c << " " << i;
      }
    log.SetFaults(0);
  }
}

// The first parameter that is a bypass or a program change is the only
// special one: the parameters after it are not looked at.
TEST(VST3AudioProcessor, TheFirstBypassOrProgramChangeParameterIsTheOnlySpecialOne) {
  // The parameter layout the module is given, and the indices the processor must find, with -1 for
  // none. In layout 0 the program parameter at index 1 ends the search, so the bypass parameter
  // behind it is not found.
  struct Case {
    std::uint32_t layout;
    std::int32_t bypass, program;
  } cases[] = {
      {0, -1, 1}, // gain, program, bypass
      {t::kProgramFirstLayout, -1, 0},
      {t::kBypassFirstLayout, 0, -1},
  };
  for (const Case& c : cases) {
    CTestModuleLog log;
    ASSERT_TRUE(log.IsValid());
    // The layout is chosen before the plug-in is loaded, so the processor meets the parameters in
    // that order.
    log.SetFaults(c.layout);
    CLoaded plugin(t::kGainClass);
    ASSERT_TRUE(plugin.adapter);
    EXPECT_EQ(c.bypass, plugin.Processor().GetBypassParamIndex()) << c.layout;
    EXPECT_EQ(c.program, plugin.Processor().GetProgramParamIndex()) << c.layout;
    // Without its own bypass the plug-in's bypass parameter stays as it was.
    plugin.Processor().SetBypass(true);
    // Read from the plug-in's own controller. It becomes 1 only where the processor found the
    // bypass parameter; in the other layouts the bypass is done outside the plug-in and the
    // parameter keeps 0.
    EXPECT_EQ(c.bypass >= 0 ? 1.0 : 0.0, plugin.adapter->GetController()->getParamNormalized(t::kBypassParam))
        << c.layout;
  }
}

TEST(VST3AudioProcessor, WithABypassParameterTheBypassIsThePlugInsOwn) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  log.SetFaults(t::kBypassFirstLayout);
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  auto& processor = plugin.Processor();
  ASSERT_EQ(0, processor.GetBypassParamIndex());
  EXPECT_EQ(-1, processor.GetProgramParamIndex());
  plugin.Init(64);
  processor.SetBypass(true);
  EXPECT_EQ(1.0, plugin.adapter->GetController()->getParamNormalized(t::kBypassParam));
  CHostChannels out(2, 64);
  log.Clear();
  Plugin::ProcessContext context;
  context.outputs = &out.list;
  context.length = 64;
  processor.Process(context);
  // The plug-in runs, and hears of its bypass.
  EXPECT_EQ(1, CountLines(log, "gain.point id=300 offset=0 value=1.0000")) << log.Text();
  processor.SetBypass(false);
  EXPECT_FALSE(processor.IsBypassed());
  EXPECT_EQ(0.0, plugin.adapter->GetController()->getParamNormalized(t::kBypassParam));

  // The parameter set from elsewhere (editor, automation) is read back into
  // the flag, with one notification.
  int fired = 0;
  struct CCount : Wicker::Core::ICommand {
    int* n;
    explicit CCount(int* count) : n(count) {}
    void Execute() override { ++*n; }
  } count(&fired);
  processor.GetBypassChangedEvent()->AddListener(&count);
  // Goes through the parameter list and not through SetBypass. The listener was added after the
  // earlier switches, so only this change is counted.
  processor.GetParams().GetItem(processor.GetBypassParamIndex()).SetValue(1.0);
  EXPECT_TRUE(processor.IsBypassed());
  EXPECT_EQ(1, fired);
  processor.GetBypassChangedEvent()->RemoveListener(&count);
}

TEST(VST3AudioProcessor, AfterTheAudioStopsTheIdleFlushCarriesAnEditToThePlugIn) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  plugin.Init(64);
  CHostChannels out(2, 64);
  Plugin::ProcessContext context;
  context.outputs = &out.list;
  context.length = 64;
  // One block of audio first, so that there is a stream that then stops; the edit that follows has
  // no further block to carry it.
  plugin.Processor().Process(context);
  log.Clear();
  const auto stopped = std::chrono::steady_clock::now();
  plugin.Processor().GetParams().GetItem(0).SetValue(0.5); // normalised 0.25
  // A process call with no samples, made only to hand over the change.
  const std::string flush = "gain.process samples=0 changes=1 notes=0";
  // Ten idle ticks of 150 ms must pass first; a loaded machine only adds
  // to that, so the bound below is generous.
  while (CountLines(log, flush) == 0 && std::chrono::steady_clock::now() - stopped < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto waited = std::chrono::steady_clock::now() - stopped;
  ASSERT_EQ(1, CountLines(log, flush)) << log.Text();
  // The first of the ten ticks can come right after the block, which leaves only nine full
  // intervals that are certain: 9 * 150 = 1350 ms.
  EXPECT_GE(waited, std::chrono::milliseconds(1350));
  EXPECT_EQ(1, CountLines(log, "gain.point id=100 offset=0 value=0.2500"));
  // Sent once: later ticks have nothing new.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // The 400 ms waited cover at least two more ticks of 150 ms, and neither may flush again.
  EXPECT_EQ(1, CountLines(log, flush));
}

TEST(VST3AudioProcessor, ProcessDuringTheSetUpPassesTheInputWithoutWaiting) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  plugin.Init(64);
  CHostChannels in(2, 64);
  CHostChannels out(3, 64);
  for (int i = 0; i < 64; ++i)
    in.data[0][static_cast<std::size_t>(i)] = in.data[1][static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  Plugin::ProcessContext context;
  context.inputs = &in.list;
  context.outputs = &out.list;
  context.length = 64;
  // The set-up sleeps 300 ms inside setupProcessing; a block given then must
  // not wait for it. A machine too loaded to give the block inside those
  // 300 ms shows nothing, and the attempt is made again.
  bool seen = false;
  for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
    log.Clear();
    // Switched on after the first Init, so only the set-up in the thread below is slowed down.
    log.SetFaults(t::kSlowSetup);
    // No ASSERT may stand between here and the join: it would return from the test with the thread
    // still running, and destroying a joinable std::thread ends the program.
    std::thread setUp([&] { plugin.Init(64); });
    // Waits until the set-up has reached setupProcessing, so that the block below is given while
    // it is under way.
    while (CountLines(log, "gain.setupProcessing mode=0 size=0 block=64 rate=48000") == 0)
      std::this_thread::yield();
    // No input sample is -1, so an output that Process left untouched cannot pass for a copied
    // one.
    for (auto& channel : out.data)
      std::fill(channel.begin(), channel.end(), -1.0f);
    // An earlier attempt may have left this stream silent; it is reset so that the flag checked
    // below comes from this block.
    out.streams[2].SetSilent(false);
    plugin.Processor().Process(context);
    // Read before the join, because the finished set-up logs this line. Its absence after Process
    // has returned shows that the block went through while the set-up was still running.
    seen = CountLines(log, "gain.setProcessing 1") == 0;
    setUp.join();
    log.SetFaults(0);
    if (!seen)
      continue;
    // The input comes out at the same positions, without the latency that our own bypass adds.
    EXPECT_EQ(in.data[0], out.data[0]);
    EXPECT_EQ(in.data[1], out.data[1]);
    EXPECT_TRUE(out.streams[2].IsSilent());
    EXPECT_TRUE(ProcessLines(log, "gain").empty()) << log.Text();
  }
  EXPECT_TRUE(seen) << "no block was given while the set-up ran";
}

TEST(VST3AudioProcessor, TheAudioPathAllocatesNothing) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  CLoaded plugin(t::kGainClass);
  ASSERT_TRUE(plugin.adapter);
  plugin.Init(0);
  log.SetFaults(t::kQuietProcess);
  CHostChannels in(2, 3000);
  CHostChannels out(2, 3000);
  // One event for each of the three pieces of the block (up to 1023, from 1024 and from 2048), and
  // both notes and a controller, so the different paths for MIDI are measured too.
  CEvents events({MIDI::CMIDIEvent(0x90, 60, 100, 3, 10.0), MIDI::CMIDIEvent(0xE0, 0, 0x40, 3, 1500.0),
                  MIDI::CMIDIEvent(0x80, 60, 0, 3, 2500.0)});
  CRecordingTarget target;
  // The target stores events from inside Process, and its own growth would be counted against the
  // audio path. Sixteen places are more than the six events given in the two blocks.
  target.received.reserve(16);
  Plugin::ProcessContext context;
  context.inputs = &in.list;
  context.outputs = &out.list;
  context.length = 3000;
  context.midiIn = &events;
  context.midiOut = &target;
  lmx::test::RealTimeProbe probe;
  // Two blocks, each with a changed value to send.
  for (int block = 0; block < 2; ++block) {
    plugin.Processor().GetParams().GetItem(0).SetValue(block ? 0.4 : 1.2);
    // Started after the value is stored and stopped before the checks, so that only Process is
    // measured.
    probe.start();
    plugin.Processor().Process(context);
    const auto counts = probe.stop();
    EXPECT_EQ(0, counts.allocations) << "block " << block;
    EXPECT_EQ(0, counts.frees) << "block " << block;
    EXPECT_EQ(0, counts.locks) << "block " << block;
  }
  log.SetFaults(0);
}

} // namespace
