// wrenfold.so in the test host: the effect record, the host's questions,
// the output against the stereo viriro driven directly, the bypass
// crossfade, chunks, MIDI through a bypassed plug-in, rates and block
// sizes with hostile input (exports and repeated loading: tests/plugins/NrvModules).
#include "CStereoViriro.h"
#include "FilterFixtures.h"

#include "platform/vst2/Vst2Opcodes.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using platform::vst2::host::HostConfig;
using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

const std::string kModule = WRENFOLD_MODULE;

// A failed load is reported with EXPECT and the null pointer is returned, since gtest's ASSERT
// needs a void function; callers therefore assert the pointer themselves. Rate and block size are
// set before resume. The host goes in by reference, so declare it before the plug-in: it is then
// destroyed last.
std::unique_ptr<Plugin> Load(RecordingHost& host, float rate = 44100.0f, int block = 512) {
  std::string error;
  auto plugin = Plugin::load(kModule, host, error);
  EXPECT_TRUE(plugin) << error;
  if (plugin) {
    plugin->setup(rate, block);
    plugin->resume();
  }
  return plugin;
}

// The reference the module's output is held against. It is initialised twice, first at 44100 with
// the defaults applied, then at the asked rate with a fresh setup of one variation. Tests demand a
// difference of exactly 0.0, so this sequence must stay equivalent to the module's own start. The
// block size has no effect here.
std::unique_ptr<Wicker::Audio::DSP::IFilter> DirectFilter(double rate, int block) {
  std::unique_ptr<Wicker::Audio::DSP::IFilter> f(PluginsFilters::CreateViriroFilter());
  Wicker::Audio::DSP::CFilterSetup s;
  s.ApplyDefaults = true;
  f->Init(44100.0, &s);
  Wicker::Audio::DSP::CFilterSetup again;
  again.VariationsCount = 1;
  f->Init(rate, &again);
  WrenfoldTest::SetValues(*f, {});
  (void)block;
  return f;
}

/// A stereo test signal: two detuned sines and a little noise.
void Signal(std::vector<std::vector<float>>& ch, int first) {
  // The noise seed depends on the block's first frame alone, so the same first gives the same
  // block again: frame 0 seeds 12345, frame 512 seeds 12857. The generator runs on from channel 0
  // into channel 1, which gives the two channels different noise.
  unsigned seed = 12345u + static_cast<unsigned>(first);
  for (std::size_t c = 0; c < ch.size(); ++c)
    for (std::size_t k = 0; k < ch[c].size(); ++k) {
      seed = seed * 1664525u + 1013904223u;
      // Time is the absolute frame, so the sines run on across block borders without a jump; the
      // noise alone is reseeded per block.
      const double t = static_cast<double>(first + static_cast<int>(k));
      // The sine reaches 0.5 and the noise lies between -0.05 and 0.05, so a sample stays within
      // 0.55 of zero. The phase advances 0.031 radians a frame in channel 0 and 0.038 in channel
      // 1.
      ch[c][k] = static_cast<float>(0.5 * std::sin(t * (0.031 + 0.007 * static_cast<double>(c))) +
                                    0.1 * ((seed >> 8) / 16777216.0 - 0.5));
    }
}

/// Runs blocks through the module and the filter side by side; the largest
/// difference from block `from` on (value changes applied before `at`).
struct SideBySide {
  // Declared before plugin so that it is destroyed after it; the plug-in was loaded with a
  // reference to this host.
  RecordingHost host;
  std::unique_ptr<Plugin> plugin;
  std::unique_ptr<Wicker::Audio::DSP::IFilter> filter;
  int block;
  // The running frame, kept between calls of Run: a second call continues the signal where the
  // first ended, and both processors keep their history.
  int at = 0;
  explicit SideBySide(int blockSize, float rate = 44100.0f) : block(blockSize) {
    plugin = Load(host, rate, blockSize);
    filter = DirectFilter(rate, blockSize);
  }
  /// max |module - filter| over the blocks [from, to).
  double Run(int blocks, int from) {
    double worst = 0.0;
    PlanarBuffer<float> in(2, block), out(2, block);
    WrenfoldTest::Channels direct(2, block);
    for (int b = 0; b < blocks; ++b, at += block) {
      std::vector<std::vector<float>> x(2, std::vector<float>(static_cast<std::size_t>(block)));
      Signal(x, at);
      for (int c = 0; c < 2; ++c) {
        // Module and filter get copies of the same samples, so a difference in the output can come
        // from the processing alone.
        in.channel(c) = x[static_cast<std::size_t>(c)];
        direct.in[static_cast<std::size_t>(c)] = x[static_cast<std::size_t>(c)];
      }
      plugin->process(in.data(), out.data(), block);
      WrenfoldTest::RunBlock(*filter, direct, 0, block);
      // Skipped blocks have already gone through both sides. Leaving them out before processing
      // would let the two delay histories drift apart.
      if (b < from)
        continue;
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < block; ++k)
          worst = std::max(worst, std::fabs(static_cast<double>(out.channel(c)[static_cast<std::size_t>(k)]) -
                                            direct.out[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]));
    }
    return worst;
  }
};

// Counted on a filter that is created but not initialised; the parameter lists are there from
// construction on.
int FilterInputs() {
  std::unique_ptr<Wicker::Audio::DSP::IFilter> f(PluginsFilters::CreateViriroFilter());
  return f->GetInputParamInfos().GetCount();
}
int FilterOutputs() {
  std::unique_ptr<Wicker::Audio::DSP::IFilter> f(PluginsFilters::CreateViriroFilter());
  return f->GetOutputParamInfos().GetCount();
}

TEST(WrenfoldHost, EffectRecordDeclaresTheViriro) {
  RecordingHost host;
  auto p = Load(host);
  ASSERT_TRUE(p);
  AEffect* e = p->effect();
  EXPECT_EQ(e->uniqueID, 0x72303439);
  EXPECT_EQ(e->numPrograms, 1);
  // The extra one is Bypass, which the module puts at index 0. Module parameter i is therefore the
  // filter's input i - 1, an offset the parameter tests below rely on.
  EXPECT_EQ(e->numParams, FilterInputs() + FilterOutputs() + 1);
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->initialDelay, 0);
  EXPECT_TRUE(p->hasFlag(effFlagsProgramChunks));
  EXPECT_TRUE(p->hasFlag(effFlagsCanReplacing));
  EXPECT_FALSE(p->hasFlag(effFlagsCanDoubleReplacing));
  EXPECT_FALSE(p->hasFlag(effFlagsIsSynth));
  // The editor is offered: the build lays the factory default skin beside
  // the module (and a module without it carries its own).
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(kModule).parent_path() / "wrenfold data" /
                                               "Skins" / "default.xml"));
  EXPECT_TRUE(p->hasFlag(effFlagsHasEditor));
}

// The refusal must show as a null plug-in from load; the error text is not looked at.
TEST(WrenfoldHost, HostAnsweringVersionZeroGetsNoPlugin) {
  HostConfig config;
  config.version = 0;
  RecordingHost host(config);
  std::string error;
  EXPECT_FALSE(Plugin::load(kModule, host, error));
}

TEST(WrenfoldHost, AnswersTheHostsQuestions) {
  RecordingHost host;
  auto p = Load(host);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->effectName(), "FN Viriro 4 (Stereo)");
  EXPECT_EQ(p->vendorString(), "Fennick Audio");
  EXPECT_EQ(p->productString(), "Fennick's Viriro 4 (Stereo)");
  EXPECT_EQ(p->vendorVersion(), 4300);
  EXPECT_EQ(p->vstVersion(), 2400);
  EXPECT_EQ(p->category(), kPlugCategEffect);
  EXPECT_EQ(p->programName(), "User Program");
  EXPECT_EQ(p->programNameIndexed(0), "User Program");
  EXPECT_EQ(p->dispatch(effGetNumMidiInputChannels), 16);
  EXPECT_EQ(p->dispatch(effGetNumMidiOutputChannels), 16);
  struct Case {
    const char* text;
    VstIntPtr answer;
  };
  // The match is case-sensitive: "bypass" is answered with 1 and "Bypass" with 0.
  for (const Case& c : {Case{"sizeWindow", 1}, Case{"conformsToWindowRules", 1}, Case{"sendVstEvents", 1},
                        Case{"sendVstMidiEvent", 1}, Case{"receiveVstEvents", 1}, Case{"receiveVstMidiEvent", 1},
                        Case{"receiveVstTimeInfo", 1}, Case{"bypass", 1}, Case{"Bypass", 0}, Case{"offline", 0}})
    EXPECT_EQ(p->canDo(c.text), c.answer) << c.text;
  // A null text must be answered with 0 and not read.
  EXPECT_EQ(p->dispatch(effCanDo, 0, 0, nullptr), 0);
  EXPECT_EQ(p->parameterName(0), "Bypass");
  EXPECT_EQ(p->parameterLabel(0), "");
  EXPECT_EQ(p->parameterName(1), "Gain");
  EXPECT_EQ(p->parameterLabel(1), "dB");
  EXPECT_EQ(p->parameterDisplay(1), "+0.0");
  // Indices run from 0 to numParams - 1, so this one is the first past the end: it gets a
  // placeholder name and an empty display.
  EXPECT_EQ(p->parameterName(p->numParams()), "Unknown");
  EXPECT_EQ(p->parameterDisplay(p->numParams()), "");
  EXPECT_EQ(p->parameterDisplay(0), "Off");
  // The opcode and parameter 0 are two views of one state: after the call the display reads "On"
  // and the normalised value is 1.
  EXPECT_EQ(p->dispatch(effSetBypass, 0, 1), 1);
  EXPECT_EQ(p->parameterDisplay(0), "On");
  EXPECT_EQ(p->getParameter(0), 1.0f);
  EXPECT_EQ(p->dispatch(effSetBypass, 0, 0), 1);
  EXPECT_EQ(p->parameterDisplay(0), "Off");
  auto f = DirectFilter(44100.0, 512);
  // In VST 2 a tail size of 1 means no tail and 0 means no answer, so a larger value is required
  // before the comparison means anything. The filter runs at 44100, the rate Load uses by default.
  ASSERT_GT(f->GetTailSize(), 1);
  EXPECT_EQ(p->dispatch(effGetTailSize), f->GetTailSize());
}

TEST(WrenfoldHost, PinsAreOneStereoPair) {
  RecordingHost host;
  auto p = Load(host);
  ASSERT_TRUE(p);
  for (VstInt32 op : {effGetInputProperties, effGetOutputProperties}) {
    VstPinProperties pin{};
    ASSERT_EQ(p->dispatch(op, 0, 0, &pin), 1);
    EXPECT_EQ(pin.arrangementType, kSpeakerArrStereo);
    EXPECT_NE(pin.flags & kVstPinIsStereo, 0);
    EXPECT_NE(pin.flags & kVstPinIsActive, 0);
    VstPinProperties second{};
    ASSERT_EQ(p->dispatch(op, 1, 0, &second), 1);
    // Both pins name the stereo arrangement, but the stereo flag belongs to the first of the pair
    // alone.
    EXPECT_EQ(second.arrangementType, kSpeakerArrStereo);
    EXPECT_EQ(second.flags & kVstPinIsStereo, 0);
    VstPinProperties none{};
    // Index 2 lies past the two channels and is answered with 0.
    EXPECT_EQ(p->dispatch(op, 2, 0, &none), 0);
  }
}

TEST(WrenfoldHost, OutputEqualsTheFilterAtDefaults) {
  // A size of 1 and the odd 333 exercise block borders that 512 would miss. Forty blocks of 333
  // make 13320 frames; forty of 1 would be far too few, hence 3000 blocks there.
  for (int block : {512, 1, 333}) {
    SideBySide run(block);
    ASSERT_TRUE(run.plugin);
    EXPECT_EQ(run.Run(block == 1 ? 3000 : 40, 0), 0.0) << "block " << block;
  }
}

TEST(WrenfoldHost, OutputEqualsTheFilterAfterParameterChanges) {
  SideBySide run(256, 48000.0f);
  ASSERT_TRUE(run.plugin);
  // Values set before the first block apply at once.
  const float wet = 0.8f, depth = 0.3f;
  run.plugin->setParameter(3, wet);
  run.plugin->setParameter(5, depth);
  const auto& infos = run.filter->GetInputParamInfos();
  // Turns a normalised value into the filter's own units, linearly between the parameter's limits;
  // i is the filter's index, not the module's.
  auto plain = [&](int i, float n) { return infos.GetItem(i).GetMin() + n * (infos.GetItem(i).GetMax() - infos.GetItem(i).GetMin()); };
  // The indices are one lower than those given to the module: its 3 is the filter's 2, its 5 the
  // filter's 4.
  WrenfoldTest::SetValues(*run.filter, {{2, plain(2, wet)}, {4, plain(4, depth)}});
  EXPECT_EQ(run.Run(20, 0), 0.0);
  // A change while running ramps over one block; past it, the output is
  // the filter's with the new value.
  const float dry = 0.25f;
  run.plugin->setParameter(2, dry);
  WrenfoldTest::SetValues(*run.filter, {{2, plain(2, wet)}, {4, plain(4, depth)}, {1, plain(1, dry)}});
  // Block 0 of this run, where the module ramps, is processed but not compared. The run starts at
  // frame 20 * 256 = 5120, and the limit is a small tolerance where the run before demanded
  // equality.
  EXPECT_LT(run.Run(20, 1), 1e-6);
}

/// Largest step between neighbouring samples of both channels.
double LargestStep(const std::vector<std::vector<float>>& y, std::size_t from, std::size_t to) {
  double worst = 0.0;
  // The start is raised to 1 because each sample is compared with its predecessor. The step into
  // the range counts too: from 2560 the first one measured is 2559 to 2560, exactly where a switch
  // takes effect.
  for (const auto& c : y)
    for (std::size_t k = std::max<std::size_t>(from, 1); k < to && k < c.size(); ++k)
      worst = std::max(worst, std::fabs(static_cast<double>(c[k]) - c[k - 1]));
  return worst;
}

TEST(WrenfoldHost, BypassCrossfadeIsClickFree) {
  RecordingHost host;
  auto p = Load(host);
  ASSERT_TRUE(p);
  const int block = 128, blocks = 60;
  std::vector<std::vector<float>> y(2), x(2);
  PlanarBuffer<float> in(2, block), out(2, block);
  for (int b = 0; b < blocks; ++b) {
    // The switches come between blocks, before the block they name is processed: on at frame 20 *
    // 128 = 2560, off at frame 5120.
    if (b == 20)
      p->dispatch(effSetBypass, 0, 1);
    if (b == 40)
      p->dispatch(effSetBypass, 0, 0);
    std::vector<std::vector<float>> s(2, std::vector<float>(block));
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < block; ++k)
        s[c][k] = static_cast<float>(0.7 * std::sin((b * block + k) * 0.05 + c));
    for (int c = 0; c < 2; ++c) {
      in.channel(c) = s[c];
      x[c].insert(x[c].end(), s[c].begin(), s[c].end());
    }
    p->process(in.data(), out.data(), block);
    for (int c = 0; c < 2; ++c)
      y[c].insert(y[c].end(), out.channel(c).begin(), out.channel(c).end());
  }
  // The signal's own steps: the processed output before the switch and the
  // dry input; the switches' regions may not step further.
  const double own = std::max(LargestStep(y, 4 * block, 20 * block), LargestStep(x, 0, x[0].size()));
  // Ten blocks from the switch cover the fade and what follows it. The factor leaves room for
  // rounding. The processed reference starts at block 4, which keeps the start-up out of it.
  EXPECT_LE(LargestStep(y, 20 * block, 30 * block), own * 1.0001);
  EXPECT_LE(LargestStep(y, 40 * block, 50 * block), own * 1.0001);
  // Bypassed, the output is the input.
  for (int k = 32 * block; k < 38 * block; ++k)
    ASSERT_EQ(y[0][k], x[0][k]) << k;
}

TEST(WrenfoldHost, ChunkIsThePresetDocumentAndRoundTrips) {
  RecordingHost host;
  auto p = Load(host);
  ASSERT_TRUE(p);
  p->setParameter(3, 0.75f);
  // Both forms of the chunk, bank and single program, must be the same kind of document.
  for (bool preset : {false, true}) {
    const auto chunk = p->getChunk(preset);
    ASSERT_GT(chunk.size(), 8u);
    EXPECT_EQ(chunk.back(), 0) << "the terminating zero counts";
    // Equality here also rules out a zero byte inside the text.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(chunk.data())) + 1, chunk.size());
    const std::string text(reinterpret_cast<const char*>(chunk.data()));
    // Steps over an XML declaration if there is one: the search for the root's bracket begins at
    // the last "?>", or at 0 without it.
    const std::size_t root = text.find('<', text.rfind("?>") == std::string::npos ? 0 : text.rfind("?>"));
    // The trailing space is part of the match, so a longer element name beginning with Preset does
    // not pass.
    EXPECT_EQ(text.compare(root, 8, "<Preset "), 0) << text;
  }
  const auto chunk = p->getChunk(false);
  // Moved away first, so that the 0.75 read back can come from the chunk alone.
  p->setParameter(3, 0.1f);
  ASSERT_TRUE(p->setChunk(chunk, false));
  EXPECT_FLOAT_EQ(p->getParameter(3), 0.75f);
  // Without the terminating zero the text is still whole.
  p->setParameter(3, 0.1f);
  std::vector<uint8_t> trimmed(chunk.begin(), chunk.end() - 1);
  ASSERT_TRUE(p->setChunk(trimmed, true));
  EXPECT_FLOAT_EQ(p->getParameter(3), 0.75f);
}

TEST(WrenfoldHost, ForeignOrBrokenChunksAreRefusedWithoutChange) {
  RecordingHost host;
  auto p = Load(host);
  ASSERT_TRUE(p);
  // Two marker values: a refused chunk that was partly applied, or that reset the parameters,
  // would move them.
  p->setParameter(3, 0.6f);
  p->setParameter(5, 0.9f);
  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end() + 0); };
  for (const std::string& text :
       {std::string(""), std::string("<x/>"), std::string("<Preset"), std::string("<Preset/>"),
        std::string("not xml at all"), std::string("<Preset version=\"4\"><inputParams count=\"")}) {
    EXPECT_FALSE(p->setChunk(bytes(text), false)) << text;
    EXPECT_FLOAT_EQ(p->getParameter(3), 0.6f) << text;
    EXPECT_FLOAT_EQ(p->getParameter(5), 0.9f) << text;
  }
  // The byte size passed is 0, so the call must be refused whatever the pointer leads to. The cast
  // is there because dispatch takes a non-const pointer.
  EXPECT_EQ(p->dispatch(effSetChunk, 0, 0, const_cast<char*>("<Preset/>")), 0);
}

/// Keeps the size of every event block the plug-in sends, when it sends it.
class EventCountingHost : public RecordingHost {
public:
  std::vector<VstInt32> sizes;
  VstIntPtr onHostCall(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override {
    // The count is read during the call, while the plug-in's event block is certain to exist; the
    // call then goes on to the base class, which answers it.
    if (opcode == audioMasterProcessEvents && ptr != nullptr)
      sizes.push_back(static_cast<const VstEvents*>(ptr)->numEvents);
    return RecordingHost::onHostCall(effect, opcode, index, value, ptr, opt);
  }
};

TEST(WrenfoldHost, BypassedPluginPassesMidiThroughUpTo2048Events) {
  EventCountingHost host;
  auto p = Load(host);
  ASSERT_TRUE(p);
  p->dispatch(effSetBypass, 0, 1);
  const int count = 2049;
  std::vector<VstMidiEvent> records(count);
  // VstEvents ends in an array longer than its declaration, so raw storage holds the struct plus
  // room for 2049 pointers. The records and this storage both live past the process call.
  std::vector<unsigned char> storage(sizeof(VstEvents) + sizeof(VstEvent*) * count);
  auto* events = reinterpret_cast<VstEvents*>(storage.data());
  events->numEvents = count;
  auto** slots = reinterpret_cast<VstEvent**>(storage.data() + offsetof(VstEvents, events));
  for (int i = 0; i < count; ++i) {
    records[i] = VstMidiEvent{};
    records[i].type = kVstMidiType;
    records[i].byteSize = sizeof(VstMidiEvent);
    // Offsets stay in 0 to 63, inside the 64-frame block processed below.
    records[i].deltaFrames = i % 64;
    records[i].midiData[0] = static_cast<char>(0x90);
    records[i].midiData[1] = static_cast<char>(i % 128);
    records[i].midiData[2] = 100;
    slots[i] = reinterpret_cast<VstEvent*>(&records[i]);
  }
  host.clear();
  EXPECT_EQ(p->sendEvents(events), 1);
  PlanarBuffer<float> in(2, 64), out(2, 64);
  p->process(in.data(), out.data(), 64);
  // A vector with the single element 2048: one event block is sent, the 2049th event is dropped
  // and no second block follows.
  EXPECT_EQ(host.sizes, std::vector<VstInt32>{2048});
}

TEST(WrenfoldHost, AnyRateAndBlockGivesFiniteOutputEvenFromNaNAndDenormals) {
  struct Case {
    float rate;
    int block;
  };
  for (const Case& c : {Case{8000.0f, 1}, Case{44100.0f, 8192}, Case{96000.0f, 64}, Case{384000.0f, 8192},
                        Case{384000.0f, 1}, Case{22050.0f, 777}}) {
    // A fresh instance for each case, so that no state left by hostile input reaches the next.
    RecordingHost host;
    auto p = Load(host, c.rate, c.block);
    ASSERT_TRUE(p);
    PlanarBuffer<float> in(2, c.block), out(2, c.block);
    // About 20000 frames, but at least three blocks: 8192 would give 2 and is raised to 3, 777
    // gives 25, and 1 gives 20000.
    const int blocks = std::max(3, 20000 / c.block);
    for (int b = 0; b < blocks; ++b) {
      for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < c.block; ++k) {
          float v = static_cast<float>(std::sin((b * c.block + k) * 0.01));
          // Counted over running frames and shifted by the channel, so the two channels are hit at
          // different times: NaN falls on frame 0 in channel 0 and on frame 6 in channel 1.
          // Infinity comes in odd blocks alone, so the first block is free of it.
          const int kind = (b * c.block + k + ch) % 7;
          if (kind == 0)
            v = std::numeric_limits<float>::quiet_NaN();
          else if (kind == 1)
            v = std::numeric_limits<float>::denorm_min();
          else if (kind == 2 && b % 2 == 1)
            v = std::numeric_limits<float>::infinity();
          in.channel(ch)[k] = v;
        }
      p->process(in.data(), out.data(), c.block);
      for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < c.block; ++k)
          ASSERT_TRUE(std::isfinite(out.channel(ch)[k])) << c.rate << " Hz, block " << c.block << ", at " << b;
    }
  }
}

} // namespace

namespace {

TEST(WrenfoldHost, DataFolderLiesBesideTheModule) {
  // Found from the module's own path, so the test follows wherever the build puts it.
  const std::filesystem::path data = std::filesystem::path(kModule).parent_path() / "wrenfold data";
  for (const char* file : {"Model/model.model", "Model/shared.model", "Model/global.model", "global.pref"})
    EXPECT_TRUE(std::filesystem::is_regular_file(data / file)) << file;
  for (const char* folder : {"Presets", "Skins", "About"})
    EXPECT_TRUE(std::filesystem::is_directory(data / folder)) << folder;
}

} // namespace

namespace {

// A bare callback, as the entry points take it. Only the version question gets 0, so a refusal
// cannot stem from another answer.
VstIntPtr VersionZeroHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 0 : 1;
}

TEST(WrenfoldHost, EntriesRefuseAMissingOrSilentHost) {
  // Opened directly, because the entries are to be called with a null callback and without a test
  // host around them.
  void* module = dlopen(kModule.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  using Entry = AEffect* (*)(audioMasterCallback);
  // Both exported names must refuse alike; a host may look up either one.
  for (const char* name : {"VSTPluginMain", "main"}) {
    auto entry = reinterpret_cast<Entry>(dlsym(module, name));
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry(nullptr), nullptr) << name << " without a host callback";
    EXPECT_EQ(entry(&VersionZeroHost), nullptr) << name << " with a host of version 0";
  }
  // Each entry returned null, so no effect is left that would still need the module's code.
  dlclose(module);
}

} // namespace
