// bass_vst on decoding push streams: the fixture gain plug-in changes the
// audio exactly as its parameter says, in every channel layout; Debian's LSP
// and Dragonfly plug-ins load, describe themselves, process and take their
// own state chunks back (as the fixture does); files that are
// no plug-in fail cleanly; editors open as X11 children under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <atomic>
#include <unistd.h>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "BassTestSupport.h"
#include "FpuGuard.h"
#include "ThirdPartyPlugins.h"
#include "XvfbFixture.h"
#include "bass_vst.h"
#include "platform/vst2/host/EditorHostWindow.h"
#include "platform/vst2/host/Module.h"

namespace {

using bass_test::db;

// Our library allocates nothing while an editor is exempt but the editor call.
using lmx::peers::ThirdPartyAllocations;
using bass_test::frames;
using bass_test::pull;

constexpr const char* kLsp = lmx::peers::kLspGraphEqualizerX16Stereo;
constexpr const char* kDragonfly = lmx::peers::kDragonflyRoomReverb;

/// Keeps LSP's core library mapped at exit, so its leaks name it (suppressed).
void keepLspCoresMapped() {
  const auto folder = std::filesystem::path(kLsp).parent_path();
  if (!std::filesystem::exists(folder)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(lmx::peers::kLspCorePrefix, 0) != 0) continue;
    std::string error;
    platform::vst2::host::Module::keepMapped(entry.path().string(), error);
  }
}

double peak(const std::vector<float>& v, uint32_t chans, uint32_t c) {
  double m = 0;
  for (std::size_t i = c; i < v.size(); i += chans) m = std::max(m, double(std::fabs(v[i])));
  return m;
}

class BassVst : public ::testing::Test {
 protected:
  void SetUp() override { bass_test::initNoSound(); }
  void TearDown() override {
    for (HSTREAM h : streams) BASS_StreamFree(h);
  }
  HSTREAM stream(DWORD rate, DWORD chans, DWORD flags = BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE) {
    const HSTREAM h = bass_test::makePush(rate, chans, flags);
    streams.push_back(h);
    return h;
  }
  std::vector<HSTREAM> streams;
};

TEST_F(BassVst, FixtureDescribesItselfOnAChannelAndUnattached) {
  for (const DWORD channel : {DWORD(0), stream(48000, 2)}) {
    SCOPED_TRACE(channel);
    const DWORD h = BASS_VST_ChannelSetDSP(channel, LMX_VST2_FIXTURE, BASS_UNICODE, 0);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    BASS_VST_INFO info;
    ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
    EXPECT_STREQ(info.effectName, "Fixture Gain");
    EXPECT_STREQ(info.vendorName, "Lanternmix");
    EXPECT_EQ(info.chansIn, 2u);
    EXPECT_EQ(info.channelHandle, channel);
    EXPECT_EQ(info.hostVstVersion, 2400u);
    EXPECT_EQ(info.hasEditor, 1u);
    EXPECT_EQ(info.editorWidth, 240u);
    EXPECT_EQ(info.editorHeight, 120u);
    EXPECT_EQ(info.dspHandle != 0, channel != 0);
    EXPECT_EQ(BASS_VST_GetParamCount(h), 1);
    BASS_VST_PARAM_INFO param;
    ASSERT_TRUE(BASS_VST_GetParamInfo(h, 0, &param));
    EXPECT_STREQ(param.name, "Gain");
    EXPECT_STREQ(param.unit, "dB");
    EXPECT_EQ(BASS_VST_GetProgramCount(h), 1);
    ASSERT_NE(BASS_VST_GetProgramName(h, 0), nullptr);
    EXPECT_EQ(BASS_VST_GetProgramName(h, 1), nullptr);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_TRUE(BASS_VST_SetProgram(h, 0));
    EXPECT_FALSE(BASS_VST_SetProgram(h, 3));
    EXPECT_EQ(BASS_VST_GetProgram(h), 0);
    // The wrong channel does not remove it; the right one does, once.
    EXPECT_FALSE(BASS_VST_ChannelRemoveDSP(channel + 1, h));
    EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(channel, h));
    EXPECT_FALSE(BASS_VST_ChannelRemoveDSP(channel, h));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_VST_GetInfo(h, &info));
    EXPECT_EQ(BASS_VST_GetParamCount(h), -1);
  }
}

// A module that exports only "main" (no "VSTPluginMain") loads as well.
TEST_F(BassVst, ModuleWithOnlyMainLoads) {
  const DWORD h = BASS_VST_ChannelSetDSP(0, LMX_VST2_MAINONLY, 0, 0);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  BASS_VST_INFO info;
  ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
  EXPECT_STREQ(info.effectName, "Main Only");
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(0, h));
}

struct LayoutCase {
  const char* label;
  DWORD chans;
  bool isFloat;
};

// Output = input x 2 x parameter: 0.25 halves the signal (-6.02 dB) in the
// channels the plug-in takes; further channels pass unchanged.
TEST_F(BassVst, FixtureGainChangesTheAudioAsItsParameterSays) {
  const LayoutCase cases[] = {
      {"stereo float", 2, true}, {"mono float", 1, true}, {"six float", 6, true}, {"stereo 16-bit", 2, false},
      {"three 16-bit", 3, false}};
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.label);
    const HSTREAM s = stream(44100, c.chans, c.isFloat ? BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE : BASS_STREAM_DECODE);
    const DWORD h = BASS_VST_ChannelSetDSP(s, LMX_VST2_FIXTURE, 0, 0);
    ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_VST_SetParam(h, 0, 0.25f));
    EXPECT_FLOAT_EQ(BASS_VST_GetParam(h, 0), 0.25f);
    const uint32_t n = 10000;  // more than one 4096-frame block
    const auto in = frames(n, c.chans, [](uint32_t f, uint32_t ch) {
      return float(0.8 * std::sin(0.01 * f * (ch + 1)));
    });
    std::vector<float> out;
    if (c.isFloat) {
      bass_test::put(s, in);
      out = pull(s, n, c.chans);
    } else {
      std::vector<int16_t> pcm(in.size());
      for (std::size_t i = 0; i < in.size(); ++i) pcm[i] = int16_t(std::lrint(in[i] * 32767.0f));
      BASS_StreamPutData(s, pcm.data(), DWORD(pcm.size() * 2));
      std::vector<int16_t> got(pcm.size());
      const DWORD bytes = BASS_ChannelGetData(s, got.data(), DWORD(got.size() * 2));
      ASSERT_EQ(bytes, got.size() * 2);
      out.resize(got.size());
      for (std::size_t i = 0; i < got.size(); ++i) out[i] = float(got[i]) / 32767.0f;
    }
    ASSERT_EQ(out.size(), in.size());
    const double tolerance = c.isFloat ? 1e-6 : 2.0 / 32767.0;
    for (uint32_t ch = 0; ch < c.chans; ++ch) {
      SCOPED_TRACE(ch);
      const double expected = ch < 2 ? 0.5 : 1.0;
      for (uint32_t f = 0; f < n; f += 37)
        ASSERT_NEAR(out[std::size_t(f) * c.chans + ch], expected * in[std::size_t(f) * c.chans + ch], tolerance);
      if (ch < 2) {
        EXPECT_NEAR(db(peak(out, c.chans, ch) / peak(in, c.chans, ch)), -6.02, 0.02);
      }
    }
    // Taken off, the channel is unchanged again.
    ASSERT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
    if (c.isFloat) {
      bass_test::put(s, in);
      EXPECT_EQ(pull(s, n, c.chans), in);
    }
  }
}

TEST_F(BassVst, FilesThatAreNoPluginGiveZero) {
  const std::string text = (std::filesystem::temp_directory_path() / "lmx-not-a-plugin.so").string();
  std::ofstream(text) << "not an ELF file";
  struct Case {
    const char* label;
    std::string path;
    int code;
  };
  const Case cases[] = {
      {"missing", "/nonexistent/plugin.so", BASS_ERROR_FILEOPEN},
      {"empty name", "", BASS_ERROR_FILEOPEN},
      {"folder", "/usr/lib", BASS_ERROR_FILEOPEN},
      {"text file", text, BASS_ERROR_FILEFORM},
      {"library without entry", LMX_NOT_A_PLUGIN, BASS_ERROR_FILEFORM},
  };
  const HSTREAM s = stream(44100, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const DWORD channel : {DWORD(0), s}) {
      EXPECT_EQ(BASS_VST_ChannelSetDSP(channel, c.path.c_str(), 0x80000000u, 0), 0u);
      EXPECT_EQ(BASS_ErrorGetCode(), c.code);
    }
  }
  EXPECT_EQ(BASS_VST_ChannelSetDSP(0x12345, LMX_VST2_FIXTURE, 0, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  std::filesystem::remove(text);
}

TEST_F(BassVst, PluginCallsLeaveTheCallersFloatingPointEnvironment) {
  std::fesetround(FE_UPWARD);
  std::feclearexcept(FE_ALL_EXCEPT);
  const DWORD h = BASS_VST_ChannelSetDSP(0, LMX_VST2_FIXTURE, 0, 0);
  ASSERT_NE(h, 0u);
  BASS_VST_SetParam(h, 0, 0.3f);
  BASS_VST_GetParam(h, 0);
  BASS_VST_ChannelRemoveDSP(0, h);
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  std::fesetround(FE_TONEAREST);
}

// Inside the guard every exception is masked, even when the caller enabled
// traps; afterwards the caller's traps and flags are back.
TEST(FpuGuard, MasksEverythingInsideAndRestoresTheCaller) {
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_DIVBYZERO | FE_INVALID);
  {
    platform::bass::vst::FpuGuard guard;
    EXPECT_EQ(fegetexcept(), 0);
    volatile double zero = 0.0;
    volatile double x = 1.0 / zero;  // would trap without the guard
    EXPECT_TRUE(std::isinf(x));
  }
  EXPECT_EQ(fegetexcept(), FE_DIVBYZERO | FE_INVALID);
  EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);  // the guarded flag does not leak out
  fedisableexcept(FE_ALL_EXCEPT);
  // The processing form flushes denormals inside only.
  volatile float tiny = 1e-38f;
  {
    platform::bass::vst::FpuGuard guard(true);
    EXPECT_EQ(tiny * 0.01f, 0.0f);
  }
  EXPECT_NE(tiny * 0.01f, 0.0f);
}

// What a plug-in changes inside the guard (rounding, flags of either unit)
// is gone afterwards, for a caller with no flag raised (the usual case, kept
// cheap) and for one with a flag of its own raised before, which stays.
TEST(FpuGuard, UndoesThePluginsRoundingAndFlags) {
  struct Case {
    const char* label;
    int callerFlags;
  };
  const Case cases[] = {{"no flag before", 0}, {"inexact before", FE_INEXACT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_DOWNWARD);
    if (c.callerFlags)
      std::feraiseexcept(c.callerFlags);
    {
      platform::bass::vst::FpuGuard guard(true);
      EXPECT_EQ(fegetexcept(), 0);
      EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
      std::fesetround(FE_UPWARD);
      volatile double big = 1e308;
      volatile double over = big * 10.0; // SSE overflow
      (void)over;
#if defined(__x86_64__)
      const double zero = 0.0;
      __asm__ volatile("fld1\n\tfdivl %0\n\tfstp %%st(0)" : : "m"(zero) : "st"); // x87 division by zero
#endif
      std::feraiseexcept(FE_UNDERFLOW);
    }
    EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), c.callerFlags);
#if defined(__x86_64__)
    uint16_t x87Status = 0;
    __asm__ volatile("fnstsw %0" : "=am"(x87Status));
    EXPECT_EQ(x87Status & (FE_ALL_EXCEPT & ~c.callerFlags), 0);
#endif
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

#if defined(__x86_64__)
// The guard loads the SSE control word only where it differs from the one
// wanted, and the x87 unit only when the plug-in changed it: whatever state
// the caller is in and whatever the plug-in does to either unit, inside is
// every exception masked, no flag, FTZ/DAZ and the caller's rounding, and
// afterwards the caller's words are back exactly.
TEST(FpuGuard, SkippedLoadsStillGiveTheStateInsideAndTheCallerAfter) {
  constexpr unsigned kMasks = 0x1f80, kFtzDaz = 0x8040, kRounding = 0x6000;
  struct Caller {
    const char* label;
    unsigned csr;
  };
  const Caller callers[] = {
      {"default", kMasks},
      {"already in the processing state", kMasks | kFtzDaz},
      {"processing state with inexact raised", kMasks | kFtzDaz | 0x20},
      {"overflow and inexact raised", kMasks | 0x28},
      {"rounding upward", kMasks | 0x4000},
      {"processing state rounding toward zero", kMasks | kFtzDaz | 0x6000},
      {"traps for invalid and zero divide", kMasks & ~0x0280u},
  };
  struct Plugin {
    const char* label;
    void (*run)();
  };
  const Plugin plugins[] = {
      {"does nothing", [] {}},
      {"raises overflow",
       [] {
         volatile double big = 1e308;
         volatile double over = big * 10.0;
         (void)over;
       }},
      {"loads its own SSE word", [] { _mm_setcsr(0x1f80 & ~0x0200u); }},
      {"changes the x87 rounding",
       [] {
         uint16_t cw = 0;
         __asm__ volatile("fnstcw %0" : "=m"(cw));
         cw = uint16_t((cw & ~0x0c00) | 0x0800);
         __asm__ volatile("fldcw %0" : : "m"(cw));
       }},
      {"raises an x87 flag",
       [] {
         const double zero = 0.0;
         __asm__ volatile("fld1\n\tfdivl %0\n\tfstp %%st(0)" : : "m"(zero) : "st");
       }},
  };
  uint16_t callerX87 = 0;
  __asm__ volatile("fnstcw %0" : "=m"(callerX87));
  for (const Caller& c : callers) {
    for (const Plugin& p : plugins) {
      SCOPED_TRACE(std::string(c.label) + ", plug-in " + p.label);
      _mm_setcsr(c.csr);
      {
        platform::bass::vst::FpuGuard guard(true);
        EXPECT_EQ(_mm_getcsr(), kMasks | kFtzDaz | (c.csr & kRounding));
        p.run();
      }
      EXPECT_EQ(_mm_getcsr(), c.csr);
      uint16_t control = 0, status = 0;
      __asm__ volatile("fnstcw %0" : "=m"(control));
      __asm__ volatile("fnstsw %0" : "=am"(status));
      EXPECT_EQ(control, callerX87);
      EXPECT_EQ(status & 0x3f, 0); // no x87 exception flag
      _mm_setcsr(kMasks);
    }
  }
}
#endif

// Instances come and go while another thread reads the channel through them.
TEST_F(BassVst, ApplyAndRemoveWhileAnotherThreadReads) {
  const HSTREAM s = stream(44100, 2);
  std::atomic<bool> stop{false};
  std::thread pump([&] {
    std::vector<float> block(2 * 512, 0.5f), out(2 * 512);
    while (!stop) {
      BASS_StreamPutData(s, block.data(), DWORD(block.size() * 4));
      const DWORD got = BASS_ChannelGetData(s, out.data(), DWORD(out.size() * 4));
      if (got != 0 && got != DWORD(-1)) {
        // Unity (no instance or gain 0.5) or half (gain 0.25): nothing else.
        ASSERT_TRUE(out[0] == 0.5f || out[0] == 0.25f) << out[0];
      }
    }
  });
  for (int i = 0; i < 20; ++i) {
    const DWORD h = BASS_VST_ChannelSetDSP(s, LMX_VST2_FIXTURE, 0, 0);
    ASSERT_NE(h, 0u);
    BASS_VST_SetParam(h, 0, i % 2 ? 0.25f : 0.5f);
    ::usleep(2000);
    ASSERT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
  }
  stop = true;
  pump.join();
}

TEST_F(BassVst, RemovingAfterTheChannelWasFreedIsSafe) {
  const HSTREAM s = bass_test::makePush(44100, 2);
  const DWORD h = BASS_VST_ChannelSetDSP(s, LMX_VST2_FIXTURE, 0, 0);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(BASS_StreamFree(s));
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

struct Peer {
  const char* label;
  const char* path;
  const char* namePart;
};

class BassVstPeer : public BassVst, public ::testing::WithParamInterface<Peer> {
 protected:
  void SetUp() override {
    BassVst::SetUp();
    if (!std::filesystem::exists(GetParam().path)) GTEST_SKIP() << GetParam().path << " is not installed";
    keepLspCoresMapped();
  }
};

TEST_P(BassVstPeer, LoadsDescribesAndProcesses) {
  const HSTREAM s = stream(48000, 2);
  const DWORD h = BASS_VST_ChannelSetDSP(s, GetParam().path, 0x80000000u, 0);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  BASS_VST_INFO info;
  ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
  EXPECT_NE(std::string(info.effectName).find(GetParam().namePart), std::string::npos) << info.effectName;
  EXPECT_EQ(info.chansIn, 2u);
  const int params = BASS_VST_GetParamCount(h);
  EXPECT_GT(params, 4);
  // Every parameter reads back what was written to it (values the plug-in
  // itself reported, so quantised parameters keep theirs).
  for (int i = 0; i < params; ++i) {
    const float v = BASS_VST_GetParam(h, i);
    ASSERT_TRUE(std::isfinite(v)) << i;
    ASSERT_TRUE(BASS_VST_SetParam(h, i, v));
    EXPECT_NEAR(BASS_VST_GetParam(h, i), v, 1e-4) << i;
  }
  for (int p = 0; p < BASS_VST_GetProgramCount(h); ++p) EXPECT_NE(BASS_VST_GetProgramName(h, p), nullptr);
  // A noise burst then silence: finite output, and the plug-in is heard.
  uint32_t seed = 1;
  const uint32_t n = 48000;
  auto in = frames(n, 2, [&](uint32_t f, uint32_t) {
    seed = seed * 1664525u + 1013904223u;
    return f < 4800 ? float(int32_t(seed) / 4.3e9) : 0.0f;
  });
  std::vector<float> out;
  for (uint32_t at = 0; at < n; at += 4800) {
    std::vector<float> part(in.begin() + std::ptrdiff_t(at) * 2, in.begin() + std::ptrdiff_t(at + 4800) * 2);
    bass_test::put(s, part);
    const auto got = pull(s, 4800, 2);
    ASSERT_EQ(got.size(), part.size());
    out.insert(out.end(), got.begin(), got.end());
  }
  double energy = 0;
  for (const float v : out) {
    ASSERT_TRUE(std::isfinite(v));
    energy += double(v) * v;
  }
  EXPECT_GT(energy, 1e-3);
  EXPECT_NE(out, in);
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

/// The index of the parameter named `name`, -1 when none.
int paramIndex(DWORD h, const char* name) {
  for (int i = 0; i < BASS_VST_GetParamCount(h); ++i) {
    BASS_VST_PARAM_INFO info;
    if (BASS_VST_GetParamInfo(h, i, &info) && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

/// The plug-in's own display of a parameter, as a number.
double displayed(DWORD h, int index) {
  BASS_VST_PARAM_INFO info;
  EXPECT_TRUE(BASS_VST_GetParamInfo(h, index, &info));
  return std::strtod(info.display, nullptr);
}

/// Output level over input level in dB for a steady 1 kHz tone through the
/// instance on channel s, measured after the first half second.
double gainDb(HSTREAM s) {
  const uint32_t n = 48000;
  const auto in = frames(n, 2, [](uint32_t f, uint32_t) { return float(0.25 * std::sin(2 * M_PI * 1000.0 * f / 48000)); });
  std::vector<float> out;
  for (uint32_t at = 0; at < n; at += 4800) {
    bass_test::put(s, std::vector<float>(in.begin() + std::ptrdiff_t(at) * 2, in.begin() + std::ptrdiff_t(at + 4800) * 2));
    const auto got = pull(s, 4800, 2);
    out.insert(out.end(), got.begin(), got.end());
  }
  EXPECT_EQ(out.size(), in.size());
  double eIn = 0, eOut = 0;
  for (std::size_t i = in.size() / 2; i < std::min(in.size(), out.size()); ++i) {
    eIn += double(in[i]) * in[i];
    eOut += double(out[i]) * out[i];
  }
  return 10.0 * std::log10(eOut / eIn);
}

// LSP's output gain: the level changes by what the plug-in displays.
TEST_F(BassVst, LspOutputGainChangesTheLevelByItsDisplayedDecibels) {
  if (!std::filesystem::exists(kLsp)) GTEST_SKIP() << kLsp << " is not installed";
  keepLspCoresMapped();
  const HSTREAM s = stream(48000, 2);
  const DWORD h = BASS_VST_ChannelSetDSP(s, kLsp, 0, 0);
  ASSERT_NE(h, 0u);
  const int gOut = paramIndex(h, "g_out");
  ASSERT_GE(gOut, 0);
  const double unity = gainDb(s);
  EXPECT_NEAR(unity, displayed(h, gOut), 0.1);  // 0 dB, flat bands
  for (const float value : {0.5f, 0.3f}) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(BASS_VST_SetParam(h, gOut, value));
    const double shown = displayed(h, gOut);
    EXPECT_LT(shown, -1.0);
    EXPECT_NEAR(gainDb(s) - unity, shown, 0.1);
  }
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

// Dragonfly with the reverb levels at 0 and the dry level at 50 %: -6.02 dB.
TEST_F(BassVst, DragonflyDryLevelScalesTheSignal) {
  if (!std::filesystem::exists(kDragonfly)) GTEST_SKIP() << kDragonfly << " is not installed";
  const HSTREAM s = stream(48000, 2);
  const DWORD h = BASS_VST_ChannelSetDSP(s, kDragonfly, 0, 0);
  ASSERT_NE(h, 0u);
  for (const char* wet : {"Early Level", "Late Level"}) {
    const int i = paramIndex(h, wet);
    ASSERT_GE(i, 0) << wet;
    ASSERT_TRUE(BASS_VST_SetParam(h, i, 0.0f));
  }
  const int dry = paramIndex(h, "Dry Level");
  ASSERT_GE(dry, 0);
  ASSERT_TRUE(BASS_VST_SetParam(h, dry, 0.5f));
  EXPECT_NEAR(displayed(h, dry), 50.0, 0.01);
  EXPECT_NEAR(gainDb(s), -6.02, 0.1);
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

// The fixture's chunk holds its gain: taken at 0.25 and handed back after the
// parameter moved, the instance plays at 0.25 again (-6.02 dB) and the
// caller's bytes are left as they were.
TEST_F(BassVst, FixtureChunkTakenAndHandedBackRestoresItsState) {
  const HSTREAM s = stream(48000, 2);
  const DWORD h = BASS_VST_ChannelSetDSP(s, LMX_VST2_FIXTURE, 0, 0);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_VST_SetParam(h, 0, 0.25f));
  DWORD length = 99;
  const char* chunk = BASS_VST_GetChunk(h, FALSE, &length);
  ASSERT_NE(chunk, nullptr) << BASS_ErrorGetCode();
  ASSERT_EQ(length, 12u);
  EXPECT_EQ(std::string(chunk, 4), "LMXG");
  const std::string kept(chunk, length);
  ASSERT_TRUE(BASS_VST_SetParam(h, 0, 0.5f));
  EXPECT_NEAR(gainDb(s), 0.0, 0.1);
  EXPECT_EQ(BASS_VST_SetChunk(h, FALSE, kept.data(), DWORD(kept.size())), 1u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
  EXPECT_FLOAT_EQ(BASS_VST_GetParam(h, 0), 0.25f);
  EXPECT_NEAR(gainDb(s), -6.02, 0.1);
  EXPECT_EQ(std::string(kept.data(), 4), "LMXG");
  // The program's chunk is the same state for a one-program plug-in.
  const char* preset = BASS_VST_GetChunk(h, TRUE, &length);
  ASSERT_NE(preset, nullptr);
  EXPECT_EQ(std::string(preset, length), kept);
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
}

// What is no chunk call fails without touching the instance.
// An instance made detached takes its values beside the channel, which plays
// on unchanged; attached, it runs with them from its first block.
TEST_F(BassVst, ADetachedInstanceRunsOnlyOnceAttached) {
  const HSTREAM s = stream(48000, 2);
  const DWORD h = BASS_VST_ChannelSetDSP(s, LMX_VST2_FIXTURE, BASS_UNICODE | BASS_VST_DETACHED, 0);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  BASS_VST_INFO info{};
  ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
  EXPECT_EQ(info.channelHandle, s);
  EXPECT_EQ(info.dspHandle, 0u);
  ASSERT_TRUE(BASS_VST_SetParam(h, 0, 0.25f));
  EXPECT_NEAR(gainDb(s), 0.0, 0.1);
  ASSERT_TRUE(BASS_VST_ChannelAttach(h, 0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
  ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
  EXPECT_NE(info.dspHandle, 0u);
  EXPECT_NEAR(gainDb(s), -6.02, 0.1);
  struct Refusal {
    const char* name;
    DWORD handle;
    int code;
  };
  const DWORD unattached = BASS_VST_ChannelSetDSP(0, LMX_VST2_FIXTURE, BASS_VST_DETACHED, 0);
  ASSERT_NE(unattached, 0u);
  for (const Refusal& r :
       {Refusal{"attached already", h, BASS_ERROR_ALREADY}, Refusal{"no channel", unattached, BASS_ERROR_HANDLE},
        Refusal{"no instance", 0x7777u, BASS_ERROR_HANDLE}}) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(BASS_VST_ChannelAttach(r.handle, 0));
    EXPECT_EQ(BASS_ErrorGetCode(), r.code);
  }
  EXPECT_NEAR(gainDb(s), -6.02, 0.1); // attached once, not twice
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
  EXPECT_NEAR(gainDb(s), 0.0, 0.1);
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(0, unattached));
  // Removed before it was ever attached: nothing of it stays on the channel.
  const DWORD never = BASS_VST_ChannelSetDSP(s, LMX_VST2_FIXTURE, BASS_VST_DETACHED, 0);
  ASSERT_NE(never, 0u);
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, never));
  EXPECT_NEAR(gainDb(s), 0.0, 0.1);
}

TEST_F(BassVst, ChunkCallsWithoutAHandleChunksOrBytesFail) {
  const DWORD fixture = BASS_VST_ChannelSetDSP(0, LMX_VST2_FIXTURE, 0, 0);
  const DWORD noChunks = BASS_VST_ChannelSetDSP(0, LMX_VST2_MAINONLY, 0, 0);
  ASSERT_NE(fixture, 0u);
  ASSERT_NE(noChunks, 0u);
  ASSERT_TRUE(BASS_VST_SetParam(fixture, 0, 0.75f));
  DWORD length = 0;
  const std::string good(BASS_VST_GetChunk(fixture, FALSE, &length), 12);
  const std::string wrongMagic = "LMXH" + good.substr(4);
  struct Case {
    const char* label;
    DWORD handle;
    const char* bytes;
    DWORD length;
    DWORD answer;
    int error;
  };
  const Case cases[] = {
      {"unknown handle", fixture + 1000, good.data(), 12, DWORD(-1), BASS_ERROR_HANDLE},
      {"no chunk support", noChunks, good.data(), 12, DWORD(-1), BASS_ERROR_NOTAVAIL},
      {"no bytes", fixture, nullptr, 12, DWORD(-1), BASS_ERROR_ILLPARAM},
      {"empty", fixture, good.data(), 0, DWORD(-1), BASS_ERROR_ILLPARAM},
      {"short", fixture, good.data(), 11, 0, BASS_OK},             // the plug-in refuses
      {"wrong magic", fixture, wrongMagic.data(), 12, 0, BASS_OK}, // the plug-in refuses
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(BASS_VST_SetParam(fixture, 0, 0.5f));
    EXPECT_EQ(BASS_VST_SetChunk(c.handle, FALSE, c.bytes, c.length), c.answer);
    EXPECT_EQ(BASS_ErrorGetCode(), c.error);
    EXPECT_FLOAT_EQ(BASS_VST_GetParam(fixture, 0), 0.5f);
  }
  for (const DWORD h : {noChunks, fixture + 1000}) {
    SCOPED_TRACE(h);
    length = 99;
    EXPECT_EQ(BASS_VST_GetChunk(h, FALSE, &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), h == noChunks ? BASS_ERROR_NOTAVAIL : BASS_ERROR_HANDLE);
  }
  EXPECT_NE(BASS_VST_GetChunk(fixture, FALSE, nullptr), nullptr); // the length is optional
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(0, fixture));
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(0, noChunks));
}

// A Debian plug-in that keeps chunks takes its own chunk back: parameters
// moved after it was taken return to what they were.
TEST_P(BassVstPeer, ItsOwnChunkHandedBackRestoresItsParameters) {
  const DWORD h = BASS_VST_ChannelSetDSP(0, GetParam().path, 0, 0);
  ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
  DWORD length = 0;
  const char* chunk = BASS_VST_GetChunk(h, FALSE, &length);
  if (!chunk) {
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(0, h));
    GTEST_SKIP() << GetParam().label << " keeps no chunks";
  }
  ASSERT_GT(length, 0u);
  const std::string kept(chunk, length);
  const int params = std::min(BASS_VST_GetParamCount(h), 8);
  std::vector<float> before;
  for (int i = 0; i < params; ++i) {
    before.push_back(BASS_VST_GetParam(h, i));
    ASSERT_TRUE(BASS_VST_SetParam(h, i, before.back() > 0.5f ? 0.1f : 0.9f));
  }
  EXPECT_NE(BASS_VST_SetChunk(h, FALSE, kept.data(), DWORD(kept.size())), DWORD(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
  for (int i = 0; i < params; ++i)
    EXPECT_NEAR(BASS_VST_GetParam(h, i), before[std::size_t(i)], 1e-3) << i;
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(0, h));
}

INSTANTIATE_TEST_SUITE_P(Debian, BassVstPeer,
                         ::testing::Values(Peer{"LspGraphEqualizerX16Stereo", kLsp, "Equalizer"},
                                           Peer{"DragonflyRoomReverb", kDragonfly, "Room"}),
                         [](const auto& info) { return std::string(info.param.label); });

/// One private X server for the editor tests of this program.
lmx::peers::XvfbFixture* display(std::string& error) {
  static lmx::peers::XvfbFixture server;
  static std::string startError;
  static const bool started = server.start(startError);
  error = startError;
  return started ? &server : nullptr;
}

TEST_F(BassVst, EditorOpensAsAChildOfTheWindowWithThePluginsSize) {
  std::string error;
  ASSERT_NE(display(error), nullptr) << error;
  const HSTREAM s = stream(44100, 2);
  const DWORD h = BASS_VST_ChannelSetDSP(s, LMX_VST2_FIXTURE, 0, 0);
  ASSERT_NE(h, 0u);
  BASS_VST_INFO info;
  ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
  auto window = platform::vst2::host::EditorHostWindow::create(int(info.editorWidth), int(info.editorHeight) + 70,
                                                               "host", error);
  ASSERT_TRUE(window) << error;
  EXPECT_FALSE(BASS_VST_EditorIdle(h));  // nothing open yet
  ASSERT_TRUE(BASS_VST_EmbedEditor(h, reinterpret_cast<void*>(window->windowId())));
  EXPECT_TRUE(BASS_VST_EditorIdle(h));
  window->pump();
  const auto children = window->children();
  ASSERT_EQ(children.size(), 1u);
  platform::vst2::host::WindowGeometry geometry;
  ASSERT_TRUE(window->geometry(children[0], geometry));
  EXPECT_EQ(geometry.width, int(info.editorWidth));
  EXPECT_EQ(geometry.height, int(info.editorHeight));
  // Embedding again replaces the editor; no window removes it.
  ASSERT_TRUE(BASS_VST_EmbedEditor(h, reinterpret_cast<void*>(window->windowId())));
  window->pump();
  EXPECT_EQ(window->children().size(), 1u);
  ASSERT_TRUE(BASS_VST_EmbedEditor(h, nullptr));
  window->pump();
  EXPECT_TRUE(window->children().empty());
  // A window that does not exist: the plug-in refuses, the call says so.
  EXPECT_FALSE(BASS_VST_EmbedEditor(h, reinterpret_cast<void*>(0x7ffffff0)));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
  // Removing with the editor open closes it first.
  ASSERT_TRUE(BASS_VST_EmbedEditor(h, reinterpret_cast<void*>(window->windowId())));
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(s, h));
  window->pump();
  EXPECT_TRUE(window->children().empty());
}

// Debian's plug-ins open their own editors into our window and keep the
// size GetInfo reports.
TEST_P(BassVstPeer, EditorOpensAsAChildWithTheReportedSize) {
  std::string error;
  ASSERT_NE(display(error), nullptr) << error;
  const DWORD h = BASS_VST_ChannelSetDSP(0, GetParam().path, 0, 0);
  ASSERT_NE(h, 0u);
  BASS_VST_INFO info;
  ASSERT_TRUE(BASS_VST_GetInfo(h, &info));
  ASSERT_EQ(info.hasEditor, 1u);
  auto window = platform::vst2::host::EditorHostWindow::create(800, 600, "host", error);
  ASSERT_TRUE(window) << error;
  [[maybe_unused]] ThirdPartyAllocations exempt;
  ASSERT_TRUE(BASS_VST_EmbedEditor(h, reinterpret_cast<void*>(window->windowId())));
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(BASS_VST_EditorIdle(h));
    window->pump();
    ::usleep(20000);
  }
  ASSERT_TRUE(BASS_VST_GetInfo(h, &info));  // the size once open
  EXPECT_GT(info.editorWidth, 100u);
  EXPECT_GT(info.editorHeight, 100u);
  const auto children = window->children();
  ASSERT_EQ(children.size(), 1u);
  platform::vst2::host::WindowGeometry geometry;
  ASSERT_TRUE(window->geometry(children[0], geometry));
  EXPECT_EQ(geometry.width, int(info.editorWidth));
  EXPECT_EQ(geometry.height, int(info.editorHeight));
  ASSERT_TRUE(BASS_VST_EmbedEditor(h, nullptr));
  window->pump();
  EXPECT_TRUE(window->children().empty());
  EXPECT_TRUE(BASS_VST_ChannelRemoveDSP(0, h));
}

}  // namespace
