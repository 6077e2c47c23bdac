// CVSTPlug over the core's gain test filter, driven like a host: the
// silence decision, MIDI caps both ways, the latency notice, pass-through,
// parameters, arrangements and pins, and the helpers behind them.
#include "CoreFixture.h"
#include "PluginTestFilter.h"

#include "WickerExt/VSTPlugin/CVSTPluginFactory.h"
#include "platform/vst2/Vst2Opcodes.h"
#include "platform/vst2/host/HostCallback.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace {

using namespace WickerExt::VSTPlugin;
using PluginTest::CGainFilter;
using platform::vst2::host::RecordingHost;

/// A gain filter whose DSP also sends `emit` MIDI events a block and keeps
/// how many the adapter took; its one output parameter has a long name.
class CMidiFilter : public CGainFilter {
public:
  // The added parameter comes after the base class's "level", so with two inputs the host sees it
  // at index 4: bypass is 0, the inputs are 1 and 2, "level" is 3.
  CMidiFilter(int params, int inputs, int outputs) : CGainFilter(params, inputs, outputs) {
    GetOutputParamsCollection().Add(Wicker::DataModel::Objects::CParamInfo(2, 0, 1, 0.0, "A very long output name"));
  }
  void Process(const Wicker::Audio::DSP::CProcessBlock* block) override {
    CGainFilter::Process(block);
    const auto* d = Wicker::Audio::Plugin::GetProcessHostData(block);
    Wicker::Audio::MIDI::CMIDIEvent e;
    e.SetSize(3);
    e.GetData()[0] = 0xB0;
    // A refused event does not end the loop: with `emit` at 2049 every event is offered, and
    // `taken` counts just the accepted ones. The null checks stand in the condition, so a block
    // without host data or a MIDI target sends nothing.
    for (int i = 0; d != nullptr && d->midiTarget != nullptr && i < emit; ++i)
      taken += d->midiTarget->ReceiveEvent(e) ? 1 : 0;
  }
  std::int32_t GetTailSize() const override { return tail; }
  int emit = 0;
  int taken = 0;
  std::int32_t tail = 0;
};

/// Keeps each event block's size at the moment the plug-in sends it.
class CHost : public RecordingHost {
public:
  std::vector<VstInt32> sent;
  VstIntPtr onHostCall(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override {
    // The count is copied during the call, because the list belongs to the plug-in and is emptied
    // after the block. The call is then forwarded, so the plug-in still gets the recording host's
    // answer.
    if (opcode == audioMasterProcessEvents && ptr != nullptr)
      sent.push_back(static_cast<const VstEvents*>(ptr)->numEvents);
    return RecordingHost::onHostCall(effect, opcode, index, value, ptr, opt);
  }
};

// Drives one plug-in through its AEffect, as a host would. Member order matters: `paths` is built
// from `folder`, and the destructor's body closes the plug-in while `host`, `paths` and `folder`
// still exist.
struct PlugRig {
  lmx::test::TempFolder folder{"vstplug"};
  PluginTest::CTestPaths* paths = PluginTest::CoreRig::Keep(std::make_unique<PluginTest::CTestPaths>(folder.path()));
  CHost host;
  CMidiFilter* filter;
  CVSTPlug* plug = nullptr;

  // Creates the plug-in and takes it to the running state: open, sample rate, block size, then
  // mains on. `plug` stays null if creation fails, so a test checks it before calling Dispatch or
  // Block, which both dereference it. The 44100 Hz and 64 frames set here are what the capture
  // test's block count is computed from.
  explicit PlugRig(int inputs = 2, int outputs = 2, int params = 2,
                   const Wicker::Audio::DSP::IConstFilterProductInfo* product = nullptr)
      : filter(new CMidiFilter(params, inputs, outputs)) {
    CVSTPluginDescription d;
    d.productInfo = product;
    d.core.filter = filter;
    d.core.paths = paths;
    d.core.options.runTimers = false;
    // During creation there is no effect yet that could be tied to a host, so the scope names the
    // host for the callback. bindEffect makes the lasting link once the AEffect exists.
    platform::vst2::host::EntryScope scope(&host);
    plug = CreatePluginInstance(platform::vst2::host::hostCallback, 0x74657374, d);
    if (plug == nullptr)
      return;
    platform::vst2::host::bindEffect(plug->getAeffect(), &host);
    Dispatch(effOpen);
    Dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    Dispatch(effSetBlockSize, 0, 64);
    Dispatch(effMainsChanged, 0, 1);
  }
  // Shuts down in the reverse order: mains off, host unbound, then effClose as the last call. The
  // AEffect pointer is fetched up front and nothing touches the plug-in after the close.
  ~PlugRig() {
    if (plug == nullptr)
      return;
    AEffect* e = plug->getAeffect();
    Dispatch(effMainsChanged, 0, 0);
    platform::vst2::host::bindEffect(e, nullptr);
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
  }
  VstIntPtr Dispatch(VstInt32 op, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f) {
    AEffect* e = plug->getAeffect();
    return e->dispatcher(e, op, index, value, ptr, opt);
  }
  /// One block of the given constant inputs; the outputs.
  std::vector<std::vector<float>> Block(const std::vector<std::vector<float>>& in, int outputs = 2) {
    // The first channel's length sets the frame count for the whole block, so the other channels
    // must be at least as long. With no inputs the block has 64 frames.
    const int n = in.empty() ? 64 : static_cast<int>(in[0].size());
    // The inputs are copied because processReplacing takes non-const pointers. Outputs start at
    // -9, a value that no test here feeds in, so a channel the plug-in leaves unwritten shows up.
    std::vector<std::vector<float>> inCopy = in, out(static_cast<std::size_t>(outputs), std::vector<float>(n, -9.0f));
    std::vector<float*> ip, op;
    for (auto& c : inCopy)
      ip.push_back(c.data());
    for (auto& c : out)
      op.push_back(c.data());
    AEffect* e = plug->getAeffect();
    e->processReplacing(e, ip.data(), op.data(), n);
    return out;
  }
};

std::vector<std::vector<float>> Constant(int channels, int frames, float v) {
  return std::vector<std::vector<float>>(static_cast<std::size_t>(channels), std::vector<float>(frames, v));
}

TEST(CVSTPlug, HostAnsweringVersionZeroGetsNoInstance) {
  // The version is part of the host's configuration because the plug-in asks for it while being
  // created, before a test could change anything on the instance.
  RecordingHost host(platform::vst2::host::HostConfig{.version = 0});
  lmx::test::TempFolder folder{"nohost"};
  CVSTPluginDescription d;
  d.core.filter = new CGainFilter(1);
  d.core.paths = PluginTest::CoreRig::Keep(std::make_unique<PluginTest::CTestPaths>(folder.path()));
  platform::vst2::host::EntryScope scope(&host);
  EXPECT_EQ(CreatePluginInstance(platform::vst2::host::hostCallback, 1, d), nullptr);
  CVSTPluginDescription empty;
  EXPECT_EQ(CreatePluginInstance(platform::vst2::host::hostCallback, 1, empty), nullptr);
}

// A channel of -1 fills both channels with the sample; otherwise a single sample at frame 37
// differs in an all-zero block, so a decision based on the first frames or on one channel would
// fail. A NaN counts as silence.
TEST(CVSTPlug, SilenceIsEverySampleAtMostTenToTheMinusTen) {
  struct Case {
    const char* what;
    float sample;
    int channel;
    bool silent;
  };
  // The decision is taken in double precision: the float nearest 1e-10 lies
  // just above it, the one below it is the loudest silent sample.
  const float above = 1e-10f;
  ASSERT_GT(static_cast<double>(above), 1e-10);
  // Stepping one float towards zero gives the largest float that is still at most 1e-10 when
  // widened to double.
  const float atMost = std::nextafter(above, 0.0f);
  for (const Case& c : {Case{"at most 1e-10 everywhere", atMost, -1, true},
                        Case{"at most -1e-10 everywhere", -atMost, -1, true}, Case{"one sample above", above, 1, false}, Case{"a NaN", std::nanf(""), 0, true},
                        Case{"a full-scale sample", 1.0f, 1, false}}) {
    PlugRig r;
    ASSERT_NE(r.plug, nullptr);
    auto in = Constant(2, 64, c.channel == -1 ? c.sample : 0.0f);
    if (c.channel >= 0)
      in[static_cast<std::size_t>(c.channel)][37] = c.sample;
    // Both counters are compared as differences, which keeps the check independent of blocks run
    // before. A block must land in exactly one of them: silent gives 1 and 0, audible gives 0 and
    // 1.
    const int silentBefore = r.filter->silentBlocks, blocksBefore = r.filter->blocks;
    r.Block(in);
    EXPECT_EQ(r.filter->silentBlocks - silentBefore, c.silent ? 1 : 0) << c.what;
    EXPECT_EQ(r.filter->blocks - blocksBefore, c.silent ? 0 : 1) << c.what;
  }
}

TEST(CVSTPlug, MidiIsCappedAt2048EventsEachWay) {
  PlugRig r;
  ASSERT_NE(r.plug, nullptr);
  // One event more than the cap, so exactly one has to be dropped in each direction.
  const int count = 2049;
  std::vector<VstMidiEvent> records(count);
  // VstEvents declares just a short pointer array at its end, so the list is laid out by hand in
  // raw bytes: the struct's size plus one pointer for each event.
  std::vector<unsigned char> storage(sizeof(VstEvents) + sizeof(VstEvent*) * count);
  auto* events = reinterpret_cast<VstEvents*>(storage.data());
  events->numEvents = count;
  // The slots are reached through the array's offset, as indexing the declared member up to 2048
  // would run past its bounds.
  auto** slots = reinterpret_cast<VstEvent**>(storage.data() + offsetof(VstEvents, events));
  for (int i = 0; i < count; ++i) {
    records[i] = VstMidiEvent{};
    records[i].type = kVstMidiType;
    records[i].byteSize = sizeof(VstMidiEvent);
    records[i].midiData[0] = static_cast<char>(0x80);
    slots[i] = reinterpret_cast<VstEvent*>(&records[i]);
  }
  // The call is still answered with 1 although the last event does not fit. The events are queued
  // here and reach the filter with the next block.
  EXPECT_EQ(r.Dispatch(effProcessEvents, 0, 0, events), 1);
  r.filter->emit = count;
  // Cleared so that `sent[0]` is the list of the block that follows.
  r.host.sent.clear();
  r.Block(Constant(2, 64, 0.5f));
  EXPECT_EQ(r.filter->eventsSeen, 2048);
  EXPECT_EQ(r.filter->taken, 2048);
  ASSERT_FALSE(r.host.sent.empty());
  EXPECT_EQ(r.host.sent[0], 2048);
  // The list is emptied after the block.
  r.filter->emit = 0;
  // With no new events from either side, a list left over from the first block would reach the
  // filter again and raise the number seen.
  r.Block(Constant(2, 64, 0.5f));
  EXPECT_EQ(r.filter->eventsSeen, 2048);
}

TEST(CVSTPlug, AMidiCaptureLastsOneMaximumBlockAndHalfASecondOfProcessedAudio) {
  PlugRig r;
  ASSERT_NE(r.plug, nullptr);
  // The controller setting at index 1 belongs to the host parameter at index 1, whose capture is
  // watched below. Channel 0 and number 7 match the message bytes 0xB0 and 7.
  auto& cc = r.plug->GetCore().GetInputCCSettings()[1];
  cc.SetMidiEnabled(true);
  cc.SetChannel(0);
  cc.SetNumber(7);
  VstMidiEvent record{};
  record.type = kVstMidiType;
  record.byteSize = sizeof(VstMidiEvent);
  record.midiData[0] = static_cast<char>(0xB0);
  record.midiData[1] = 7;
  record.midiData[2] = 100;
  std::vector<unsigned char> storage(sizeof(VstEvents) + sizeof(VstEvent*));
  auto* events = reinterpret_cast<VstEvents*>(storage.data());
  events->numEvents = 1;
  reinterpret_cast<VstEvent**>(storage.data() + offsetof(VstEvents, events))[0] = reinterpret_cast<VstEvent*>(&record);
  // The capture has to be under way as soon as the event is delivered, before any block has been
  // processed.
  ASSERT_EQ(r.Dispatch(effProcessEvents, 0, 0, events), 1);
  const auto& param = r.plug->GetCore().GetHostParameters()->GetItem(1);
  ASSERT_TRUE(param.IsCapturing());
  // 64 frames a block at 44.1 kHz: 64 + 22050 frames are 345.5 blocks.
  int blocks = 0;
  // The limit of 1000 makes a capture that does not end fail the test instead of hanging it.
  while (param.IsCapturing() && blocks < 1000) {
    r.Block(Constant(2, 64, 0.5f));
    ++blocks;
  }
  // After 345 blocks 22080 frames have passed, fewer than the 22114 needed; the 346th brings 22144
  // and ends the capture. Time is counted in processed frames, so the speed of the test machine
  // plays no part.
  EXPECT_EQ(blocks, 346);
}

TEST(CVSTPlug, LatencyChangeIsToldToTheHostOnce) {
  PlugRig r;
  ASSERT_NE(r.plug, nullptr);
  EXPECT_EQ(r.plug->getAeffect()->initialDelay, 0);
  r.filter->latency = 96;
  // Repeated blocks with the same new latency must not count as further changes.
  for (int i = 0; i < 3; ++i)
    r.Block(Constant(2, 64, 0.5f));
  EXPECT_EQ(r.plug->getAeffect()->initialDelay, 96);
  // The 100 ms timer tells the host; bounded generously for a loaded machine.
  const auto start = std::chrono::steady_clock::now();
  // Polling ends at the first notice, so the two seconds are spent only when none comes.
  while (r.host.callsOf(audioMasterIOChanged).empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Leaves time for about three more timer ticks, in which a repeated notice would be recorded.
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  EXPECT_EQ(r.host.callsOf(audioMasterIOChanged).size(), 1u);
}

// A filter with two inputs and no outputs still appears to the host with two outputs, which carry
// the inputs unchanged. The channels hold different values so that a swap or a doubled channel
// would be noticed.
TEST(CVSTPlug, ConfigurationWithoutOutputsPassesInputsThrough) {
  PlugRig r(2, 0);
  ASSERT_NE(r.plug, nullptr);
  EXPECT_EQ(r.plug->getAeffect()->numOutputs, 2);
  std::vector<std::vector<float>> in = {std::vector<float>(64, 0.25f), std::vector<float>(64, -0.5f)};
  auto out = r.Block(in);
  EXPECT_EQ(out, in);
  // One input in use: the last input is repeated on the further outputs.
  VstSpeakerArrangement one{}, two{};
  one.type = kSpeakerArrMono;
  one.numChannels = 1;
  two.type = kSpeakerArrStereo;
  two.numChannels = 2;
  // The input arrangement travels in the value argument and the output arrangement in the pointer.
  EXPECT_EQ(r.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&one), &two), 1);
  // The block still supplies two input channels, but only the first is in use now, so both outputs
  // must hold 0.25 and the -0.5 of the second must not appear.
  out = r.Block(in);
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[1], in[0]);
}

TEST(CVSTPlug, ParametersBypassAndTexts) {
  PlugRig r(2, 2, 2);
  ASSERT_NE(r.plug, nullptr);
  AEffect* e = r.plug->getAeffect();
  // Bypass, two inputs, two outputs ("level" and the long one).
  ASSERT_EQ(e->numParams, 5);
  char text[256] = {};
  r.Dispatch(effGetParamName, 4, 0, text);
  // The prefix counts towards the length: 4 characters of "OUT:" and 19 of the name make 23, which
  // with the terminator fills 24 bytes.
  EXPECT_STREQ(text, "OUT:A very long output ");
  EXPECT_EQ(std::strlen(text), 23u);
  r.Dispatch(effGetParamName, 3, 0, text);
  EXPECT_STREQ(text, "OUT:level");
  // Index 5 is the first one past the five parameters.
  r.Dispatch(effGetParamName, 5, 0, text);
  EXPECT_STREQ(text, "Unknown");
  e->setParameter(e, 1, 0.25f);
  EXPECT_FLOAT_EQ(e->getParameter(e, 1), 0.25f);
  // Indices outside the range are ignored on writing and read as 0, on both sides of the range.
  e->setParameter(e, 99, 0.5f);
  e->setParameter(e, -1, 0.5f);
  EXPECT_EQ(e->getParameter(e, 99), 0.0f);
  EXPECT_EQ(e->getParameter(e, -1), 0.0f);
  EXPECT_FALSE(r.plug->IsBypassed());
  // The bypass opcode and parameter 0 are two ways to the same state: the opcode's change is read
  // back through the parameter, and the parameter then switches it off.
  r.Dispatch(effSetBypass, 0, 1);
  EXPECT_TRUE(r.plug->IsBypassed());
  EXPECT_EQ(e->getParameter(e, 0), 1.0f);
  e->setParameter(e, 0, 0.0f);
  EXPECT_FALSE(r.plug->IsBypassed());
}

TEST(CVSTPlug, FrameworkGesturesReachTheHostOnceAndAutomate) {
  PlugRig r;
  ASSERT_NE(r.plug, nullptr);
  // Drops the calls recorded during set-up, so the counts below cover the gesture alone.
  r.host.clear();
  CVSTParamAdapter& p = r.plug->GetInputParam(2);
  p.BeginCapture();
  // A second begin or end must not be passed on, as the host expects one begin and one end for a
  // gesture.
  p.BeginCapture();
  p.SetValue(0.75);
  p.EndCapture();
  p.EndCapture();
  // Set after the gesture: the plug-in takes the value, as the last check shows with 0.5, but the
  // host is not asked to automate it.
  p.SetValue(0.5);
  const auto begins = r.host.callsOf(audioMasterBeginEdit), ends = r.host.callsOf(audioMasterEndEdit);
  const auto automated = r.host.callsOf(audioMasterAutomate);
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].index, 2);
  ASSERT_EQ(ends.size(), 1u);
  ASSERT_EQ(automated.size(), 1u) << "only the change inside the gesture is recorded";
  EXPECT_EQ(automated[0].index, 2);
  EXPECT_FLOAT_EQ(automated[0].opt, 0.75f);
  EXPECT_FLOAT_EQ(r.plug->getAeffect()->getParameter(r.plug->getAeffect(), 2), 0.5f);
}

/// Counts the notifications of one event.
struct CNotificationCount {
  int count = 0;
  void Count() { ++count; }
  // The command keeps a pointer to its own object, so a counter must stay at its address and be
  // removed as a listener before it is destroyed.
  Wicker::Core::TCommand<CNotificationCount> command{this, &CNotificationCount::Count};
};

// Hosts automate on their processing thread: the value is there at once,
// the listeners hear of it later on the core's thread, the host is not told
// its own value back, and a change from the skin after it still reaches it.
TEST(CVSTPlug, AutomationOnTheProcessingThreadNotifiesLaterOnTheCoresThread) {
  PlugRig r;
  ASSERT_NE(r.plug, nullptr);
  AEffect* e = r.plug->getAeffect();
  CVSTParamAdapter& p = r.plug->GetInputParam(1);
  CNotificationCount changed;
  p.GetValueChangedEvent()->AddListener(&changed.command);
  // Inside a gesture: an echo of the host's value would be recorded.
  p.BeginCapture();
  // Comes after BeginCapture, so the opening of the gesture is not among the recorded calls.
  r.host.clear();
  std::thread audio([&] {
    // Processing a block first makes this the processing thread before the parameter changes
    // arrive on it.
    r.Block(Constant(2, 64, 0.25f));
    e->setParameter(e, 1, 0.25f);
    EXPECT_FLOAT_EQ(e->getParameter(e, 1), 0.25f);
    e->setParameter(e, 0, 1.0f);
  });
  // Joining first lets the test read the counter and the host's records without a race.
  audio.join();
  EXPECT_EQ(changed.count, 0) << "no listener runs on the audio thread";
  EXPECT_TRUE(r.plug->IsBypassed());
  // The rig runs the core without its timers, so the notification waits until the test makes this
  // tick itself.
  r.plug->GetCore().ProgramChangeTick();
  EXPECT_EQ(changed.count, 1);
  EXPECT_FLOAT_EQ(e->getParameter(e, 1), 0.25f);
  EXPECT_TRUE(r.host.callsOf(audioMasterAutomate).empty()) << "the host's own value comes back";
  r.plug->GetCore().ProgramChangeTick();
  EXPECT_EQ(changed.count, 1) << "delivered once";
  p.SetValue(0.75);
  p.EndCapture();
  const auto automated = r.host.callsOf(audioMasterAutomate);
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].index, 1);
  EXPECT_FLOAT_EQ(automated[0].opt, 0.75f);
  // `changed` is destroyed before the rig, whose parameter would otherwise keep a pointer to a
  // dead listener.
  p.GetValueChangedEvent()->RemoveListener(&changed.command);
}

TEST(CVSTPlug, SpeakerArrangementsAreClampedToTheDeclaredChannels) {
  PlugRig r;
  ASSERT_NE(r.plug, nullptr);
  VstSpeakerArrangement four{}, two{};
  four.type = kSpeakerArrUserDefined;
  four.numChannels = 4;
  two.type = kSpeakerArrStereo;
  two.numChannels = 2;
  // Four inputs exceed the declared two, so the request is answered with 0. The stereo output side
  // of the same call is kept, which the output pin's speaker flag shows below.
  EXPECT_EQ(r.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&four), &two), 0);
  VstPinProperties pin{};
  ASSERT_EQ(r.Dispatch(effGetInputProperties, 0, 0, &pin), 1);
  EXPECT_EQ(pin.flags & kVstPinUseSpeaker, 0) << "the refused arrangement is forgotten";
  EXPECT_EQ(pin.arrangementType, kSpeakerArrStereo);
  ASSERT_EQ(r.Dispatch(effGetOutputProperties, 1, 0, &pin), 1);
  EXPECT_NE(pin.flags & kVstPinUseSpeaker, 0);
  EXPECT_EQ(pin.arrangementType, kSpeakerArrStereo);
  EXPECT_EQ(r.Dispatch(effGetInputProperties, 2, 0, &pin), 0);
  // Processing goes on with the clamped counts.
  auto out = r.Block(Constant(2, 64, 0.5f));
  // The filter doubles 0.5 to 1.0; a passed-through input would give 0.5 and an unwritten output
  // -9.
  EXPECT_FLOAT_EQ(out[1][10], 1.0f);
}

TEST(CVSTPlug, TailSizeAnswers) {
  struct Case {
    std::int32_t tail;
    VstIntPtr answer;
  };
  // In VST 2 an answer of 1 means no tail and 0 means that nothing is stated, so a filter tail of
  // 0 becomes 1 and -1 becomes 0. Other lengths pass as they are.
  for (const Case& c : {Case{0, 1}, Case{-1, 0}, Case{4410, 4410}}) {
    PlugRig r;
    ASSERT_NE(r.plug, nullptr);
    r.filter->tail = c.tail;
    r.Block(Constant(2, 64, 0.5f));
    EXPECT_EQ(r.Dispatch(effGetTailSize), c.answer) << c.tail;
  }
}

TEST(CVSTPlug, CategoriesMapOntoTheHostsAndSynthsDeclareThemselves) {
  struct Case {
    int category;
    VstIntPtr answer;
  };
  for (const Case& c : {Case{0, kPlugCategEffect}, Case{1, kPlugCategSynth}, Case{3, kPlugCategAnalysis},
                        Case{4, kPlugCategMastering}, Case{5, kPlugCategMastering}, Case{6, kPlugCategEffect},
                        Case{7, kPlugCategEffect}, Case{8, kPlugCategRoomFx}, Case{9, kPlugCategRoomFx},
                        Case{10, kPlugCategEffect}, Case{12, kPlugCategGenerator}, Case{2, kPlugCategUnknown},
                        Case{14, kPlugCategUnknown}}) {
    // Declared before the rig, which receives only its address, so the product information
    // outlives the plug-in.
    const Wicker::Audio::DSP::CFilterProductInfo product("Maker", "A Long Product Name", "1.0", "", "", c.category,
                                                         "Short");
    PlugRig r(2, 2, 2, &product);
    ASSERT_NE(r.plug, nullptr);
    EXPECT_EQ(r.Dispatch(effGetPlugCategory), c.answer) << c.category;
    // Category 1 alone sets the synth flag; the generator category 12 does not.
    EXPECT_EQ((r.plug->getAeffect()->flags & effFlagsIsSynth) != 0, c.category == 1) << c.category;
    char text[256] = {};
    r.Dispatch(effGetEffectName, 0, 0, text);
    EXPECT_STREQ(text, "Short");
    r.Dispatch(effGetProductString, 0, 0, text);
    EXPECT_STREQ(text, "A Long Product Name");
    r.Dispatch(effGetVendorString, 0, 0, text);
    EXPECT_STREQ(text, "Maker");
  }
}

TEST(CVSTPlug, VersionTextsBecomeNumbers) {
  struct Case {
    const char* text;
    VstInt32 number;
  };
  // The first part counts thousands, and the digits after it fill the hundreds, tens and ones in
  // turn: "4.05" gives 4000 + 0 + 50, the same places as "4.0.5" would use. A part that is not a
  // number adds nothing, and digits beyond the ones are dropped.
  for (const Case& c : {Case{"4.3", 4300}, Case{"4.3.1", 4310}, Case{"4.05", 4050}, Case{"4.10", 4100}, Case{"4", 4000},
                        Case{"", 0}, Case{"x.3", 300}, Case{"4.a", 4000}, Case{"1.2.3.4.5", 1234}, Case{"1.2.3.4.5.6", 1234}})
    EXPECT_EQ(CVSTPlug::VersionTextToNumber(c.text), c.number) << c.text;
}

TEST(CVSTPlug, BestConfigurationHasTheLeastExcess) {
  Wicker::Audio::DSP::CProcessInfo info(2, 4);
  // The list needs its two entries before they can be assigned by index.
  info.GetConfigurationList().GetVector().Resize(2, true);
  info.GetConfigurationList()[0] = Wicker::Audio::DSP::CIOConfiguration(2, 2);
  info.GetConfigurationList()[1] = Wicker::Audio::DSP::CIOConfiguration(2, 4);
  EXPECT_EQ(CVSTPlug::BestIOConfiguration(info, 2, 2), 0);
  // The first configuration has too few outputs for three, so the second wins with one to spare.
  // Five outputs fit neither and give -1.
  EXPECT_EQ(CVSTPlug::BestIOConfiguration(info, 2, 3), 1);
  EXPECT_EQ(CVSTPlug::BestIOConfiguration(info, 2, 5), -1);
  // Excess is weighed over both directions: 1 + 1 for the first configuration against 1 + 3 for
  // the second.
  EXPECT_EQ(CVSTPlug::BestIOConfiguration(info, 1, 1), 0);
}

} // namespace
