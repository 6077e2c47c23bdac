// Mixer streams: matrices, fades, envelopes, default matrices, resampling,
// threads, freeing and underrun.
#include "../BassTestSupport.h"

#include "detail/Channel.h"

#include <platform/os/SimdLevel.h>

#include <bit>
#include <numeric>

using namespace bass_test;

namespace {
constexpr DWORD kMixFlags = BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE | 0x3000;
constexpr float kOne = 1.0f;

HSTREAM constantSource(DWORD rate, DWORD chans, uint32_t count, float value) {
  HSTREAM s = makePush(rate, chans);
  put(s, frames(count, chans, [=](uint32_t, uint32_t) { return value; }));
  return s;
}
}  // namespace

class MixerStream : public ::testing::Test {
protected:
  void SetUp() override { initNoSound(); }
};

TEST_F(MixerStream, DefaultMatrices) {
  struct Case { DWORD in, out; DWORD flags; std::vector<float> m; };
  const Case cases[] = {
      {1, 2, 0x12000, {1, 1}},
      {2, 1, 0x12000, {1, 0}},
      {2, 2, 0x12000, {1, 0, 0, 1}},
      {6, 2, 0x12000, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {2, 6, 0x12000, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {4, 2, 0x410000, {0.5f, 0, 0.5f, 0, 0, 0.5f, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << "->" << c.out);
    HSTREAM mix = BASS_Mixer_StreamCreate(44100, c.out, kMixFlags);
    HSTREAM src = makePush(44100, c.in);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, src, c.flags));
    std::vector<float> m(c.in * c.out, -1.0f);
    ASSERT_TRUE(BASS_Mixer_ChannelGetMatrix(src, m.data()));
    EXPECT_EQ(m, c.m);
    BASS_StreamFree(mix);
    BASS_StreamFree(src);
  }
}

TEST_F(MixerStream, SetMatrix_IsExact) {
  HSTREAM mix = BASS_Mixer_StreamCreate(44100, 2, kMixFlags);
  HSTREAM src = makePush(44100, 3);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, src, 0x12000));
  const float m[] = {0.5f, 0.25f, 0.0f, 0.0f, 1.0f, -0.75f};
  ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(src, m));
  auto in = frames(256, 3, ramp);
  put(src, in);
  auto out = pull(mix, 256, 2);
  ASSERT_EQ(out.size(), 512u);
  for (uint32_t f = 0; f < 256; ++f) {
    const float* x = &in[f * 3];
    EXPECT_EQ(out[f * 2], (0.5f * x[0] + 0.25f * x[1]) + 0.0f * x[2]);
    EXPECT_EQ(out[f * 2 + 1], (0.0f * x[0] + 1.0f * x[1]) + -0.75f * x[2]);
  }
  float back[6];
  ASSERT_TRUE(BASS_Mixer_ChannelGetMatrix(src, back));
  EXPECT_EQ(std::memcmp(back, m, sizeof m), 0);
  BASS_StreamFree(mix);
  BASS_StreamFree(src);
}

TEST_F(MixerStream, StereoMatrixIsExact_WithAndWithoutAnEnvelope) {
  // Stereo to stereo runs two frames at a time: each sample is still exactly
  // m0 l + m1 r (times the envelope's level), odd lengths included.
  const struct {
    const char* name;
    uint32_t frames;
    bool envelope;
  } cases[] = {{"plain, even", 256, false},
               {"plain, odd", 257, false},
               {"envelope, even", 256, true},
               {"envelope, odd", 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HSTREAM mix = BASS_Mixer_StreamCreate(48000, 2, kMixFlags);
    HSTREAM src = makePush(48000, 2);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, src, 0x12000));
    const float m[] = {0.3f, -0.7f, 0.45f, 0.9f};
    ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(src, m));
    const float level = 0.375f;
    if (c.envelope) {
      const BASS_MIXER_NODE held[1] = {{0, level}};
      ASSERT_TRUE(BASS_Mixer_ChannelSetEnvelope(src, BASS_MIXER_ENV_VOL, held, 1));
    }
    auto in = frames(c.frames, 2, [](uint32_t f, uint32_t ch) { return float(std::sin(0.37 * f + ch)); });
    put(src, in);
    auto out = pull(mix, c.frames, 2);
    ASSERT_EQ(out.size(), std::size_t(c.frames) * 2);
    for (uint32_t f = 0; f < c.frames; ++f) {
      const float l = in[f * 2], r = in[f * 2 + 1];
      float left = m[0] * l + m[1] * r, right = m[2] * l + m[3] * r;
      if (c.envelope) {
        left *= level;
        right *= level;
      }
      EXPECT_EQ(out[f * 2], left) << f;
      EXPECT_EQ(out[f * 2 + 1], right) << f;
    }
    BASS_StreamFree(mix);
    BASS_StreamFree(src);
  }
}

TEST_F(MixerStream, FourStereoSourcesSumInSourceOrderExactly) {
  // Four sources make one group: each output sample is exactly
  // 0 + c0 + c1 + c2 + c3 (c = m0 l + m1 r of each source), whether the group
  // is summed in one pass (all plain, all full) or source by source (one runs
  // short, one has an envelope), odd lengths included. A source runs short
  // in a block when it has fallen half a second behind the others (which
  // then hold that much more queued): the mix no longer waits for it.
  const struct {
    const char* name;
    uint32_t frames;
    uint32_t shortBy; ///< source 2 delivers this many frames less
    bool envelope;    ///< source 1 has a held envelope level
  } cases[] = {{"plain, even", 256, 0, false},
               {"plain, odd", 255, 0, false},
               {"one short", 256, 9, false},
               {"one with an envelope, odd", 7, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HSTREAM mix = BASS_Mixer_StreamCreate(48000, 2, kMixFlags);
    std::vector<HSTREAM> srcs;
    std::vector<std::vector<float>> ins;
    const float m[4][4] = {{0.3f, -0.7f, 0.45f, 0.9f},
                           {1.1f, 0.2f, -0.35f, 0.6f},
                           {-0.8f, 0.55f, 0.15f, -1.25f},
                           {0.05f, 0.95f, 0.7f, 0.33f}};
    const float level = 0.625f;
    for (int k = 0; k < 4; ++k) {
      HSTREAM src = makePush(48000, 2);
      ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, src, 0x12000));
      ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(src, m[k]));
      if (c.envelope && k == 1) {
        const BASS_MIXER_NODE held[1] = {{0, level}};
        ASSERT_TRUE(BASS_Mixer_ChannelSetEnvelope(src, BASS_MIXER_ENV_VOL, held, 1));
      }
      const uint32_t n = k == 2 ? c.frames - c.shortBy : c.frames;
      ins.push_back(frames(n, 2, [k](uint32_t f, uint32_t ch) { return float(std::sin(0.37 * f + ch + k)); }));
      put(src, ins.back());
      if (c.shortBy && k != 2)
        put(src, frames(24000, 2, [](uint32_t, uint32_t) { return 0.0f; }));
      srcs.push_back(src);
    }
    auto out = pull(mix, c.frames, 2);
    ASSERT_EQ(out.size(), std::size_t(c.frames) * 2);
    for (uint32_t f = 0; f < c.frames; ++f) {
      float left = 0.0f, right = 0.0f;
      for (int k = 0; k < 4; ++k) {
        if (f * 2 >= ins[k].size())
          continue;
        const float l = ins[k][f * 2], r = ins[k][f * 2 + 1];
        float cl = m[k][0] * l + m[k][1] * r, cr = m[k][2] * l + m[k][3] * r;
        if (c.envelope && k == 1) {
          cl *= level;
          cr *= level;
        }
        left += cl;
        right += cr;
      }
      ASSERT_EQ(out[f * 2], left) << f;
      ASSERT_EQ(out[f * 2 + 1], right) << f;
    }
    BASS_StreamFree(mix);
    for (HSTREAM s : srcs)
      BASS_StreamFree(s);
  }
}

// Where the processor allows, the mixer measures its sources' levels in its
// own pass over their frames and adds each group's sum straight onto the
// output: the output and every source's levels keep the bits of the
// generic form (group buffers added in order, the level pass of its own),
// tails, a NaN and groups of different lengths included (the shorter group
// half a second behind the other, which holds that much more queued, so
// the mix does not wait for it).
TEST_F(MixerStream, LevelsMeasuredInTheMixAndSumsAddedInPlaceKeepTheGenericBits) {
  if (!platform::os::cpuSupportsAvx2Fma())
    GTEST_SKIP() << "no AVX2 here";
  const struct {
    const char* name;
    uint32_t frames;
    uint32_t firstGroupFrames; ///< the first four routes deliver this many
  } cases[] = {{"256", 256, 256},
               {"odd", 255, 255},
               {"only a tail", 7, 7},
               {"second group longer", 255, 200},
               {"first group longer", 100, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    struct Result {
      std::vector<float> out;
      std::vector<float> peaks;
      std::vector<double> sums;
    };
    std::vector<std::vector<float>> inputs;
    auto run = [&](platform::os::SimdLevel form) {
      platform::os::forceSimdLevel(form);
      Result r;
      HSTREAM mix = BASS_Mixer_StreamCreate(48000, 2, kMixFlags);
      std::vector<HSTREAM> ins;
      inputs.clear();
      for (int i = 0; i < 7; ++i) { // two groups: four routes, then three (one straight in)
        HSTREAM in = makePush(48000, 2);
        HSTREAM route = in;
        if (i != 5) {
          route = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE, nullptr);
        }
        EXPECT_TRUE(BASS_Mixer_StreamAddChannel(mix, route, 0x12000));
        const float m[4] = {0.7f - 0.05f * i, 0.3f * (i % 3), -0.2f, 0.9f};
        EXPECT_TRUE(BASS_Mixer_ChannelSetMatrix(route, m));
        inputs.push_back(frames(i < 4 ? c.firstGroupFrames : c.frames, 2, [i](uint32_t f, uint32_t ch) {
          return float(std::sin(0.37 * f + ch + i) * (0.2 + 0.1 * i));
        }));
        if (i == 2)
          inputs.back()[9] = std::nanf("");
        put(in, inputs.back());
        const uint32_t longer = std::max(c.frames, c.firstGroupFrames);
        if (c.frames != c.firstGroupFrames && (i < 4 ? c.firstGroupFrames : c.frames) == longer)
          put(in, frames(24000, 2, [](uint32_t, uint32_t) { return 0.0f; }));
        ins.push_back(in);
      }
      r.out = pull(mix, std::max(c.frames, c.firstGroupFrames), 2);
      for (HSTREAM in : ins) {
        platform::bass::detail::Pin pin(platform::bass::detail::Engine::instance().handles(), in);
        auto* ch = static_cast<platform::bass::detail::Channel*>(pin.get());
        float peak[2];
        double sum[2];
        EXPECT_GT(ch->levels.collect(1u << 20, int64_t(1) << 60, peak, sum), 0u);
        r.peaks.insert(r.peaks.end(), peak, peak + 2);
        r.sums.insert(r.sums.end(), sum, sum + 2);
      }
      BASS_StreamFree(mix);
      for (HSTREAM h : ins)
        BASS_StreamFree(h);
      platform::os::resetSimdLevel();
      return r;
    };
    const Result generic = run(platform::os::SimdLevel::Generic);
    const Result fused = run(platform::os::SimdLevel::Avx2Fma);
    ASSERT_EQ(fused.out.size(), generic.out.size());
    EXPECT_EQ(std::memcmp(fused.out.data(), generic.out.data(), generic.out.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(fused.peaks.data(), generic.peaks.data(), generic.peaks.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(fused.sums.data(), generic.sums.data(), generic.sums.size() * sizeof(double)), 0);
    // And the levels are the level pass's own over the frames each route delivered.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      platform::bass::detail::LevelHistory h(2);
      h.publish(inputs[i].data(), uint32_t(inputs[i].size() / 2));
      float peak[2];
      double sum[2];
      h.collect(1u << 20, int64_t(1) << 60, peak, sum);
      for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(std::bit_cast<uint32_t>(fused.peaks[2 * i + ch]), std::bit_cast<uint32_t>(peak[ch])) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(fused.sums[2 * i + ch]), std::bit_cast<uint64_t>(sum[ch])) << i;
      }
    }
  }
}

TEST_F(MixerStream, ARouteReadTheShortWayDeliversCountsAndMeasuresAsTheLongWay) {
  // A split that is its push stream's only reader is read by the mixer
  // straight from the queue; anything between (a DSP on either, a second
  // split, a reset asked) takes the split's and the stream's own reads. The
  // two ways must give the same mix, positions and levels, over pulls that
  // end inside a put block.
  enum class Detour { None, DspOnSplit, DspOnSource, SecondSplit, ResetAsked, PutInTwoPieces };
  const struct {
    const char* name;
    Detour detour;
  } cases[] = {{"short way", Detour::None},
               {"pass-through DSP on the split", Detour::DspOnSplit},
               {"pass-through DSP on the source", Detour::DspOnSource},
               {"a second (slave) split of the source", Detour::SecondSplit},
               {"a reset asked before the first pull", Detour::ResetAsked},
               {"the block put in two pieces, the second into a queue not empty", Detour::PutInTwoPieces}};
  struct Result {
    std::vector<float> out;
    std::vector<QWORD> positions; // per route: split's, then source's
    std::vector<float> peaks;
    std::vector<double> sums;
  };
  DSPPROC* passThrough = [](HDSP, DWORD, void*, DWORD, void*) {};
  auto run = [&](Detour detour) {
    Result r;
    HSTREAM mix = BASS_Mixer_StreamCreate(48000, 2, kMixFlags);
    std::vector<HSTREAM> ins, splits;
    for (int i = 0; i < 3; ++i) {
      HSTREAM in = makePush(48000, 2);
      HSTREAM split = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE, nullptr);
      switch (detour) {
      case Detour::None:
        break;
      case Detour::DspOnSplit:
        EXPECT_NE(BASS_ChannelSetDSP(split, passThrough, nullptr, 0), 0u);
        break;
      case Detour::DspOnSource:
        EXPECT_NE(BASS_ChannelSetDSP(in, passThrough, nullptr, 0), 0u);
        break;
      case Detour::SecondSplit:
        EXPECT_NE(BASS_Split_StreamCreate(in, BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr), 0u);
        break;
      case Detour::ResetAsked:
        EXPECT_TRUE(BASS_Split_StreamReset(split));
        break;
      case Detour::PutInTwoPieces:
        break;
      }
      EXPECT_TRUE(BASS_Mixer_StreamAddChannel(mix, split, 0x12000));
      const float m[4] = {0.6f + 0.1f * i, 0.25f, -0.3f, 0.8f};
      EXPECT_TRUE(BASS_Mixer_ChannelSetMatrix(split, m));
      const auto block =
          frames(300, 2, [i](uint32_t f, uint32_t c) { return float(std::sin(0.21 * f + c + i)) * 0.3f; });
      if (detour == Detour::PutInTwoPieces) {
        // The first piece goes into the emptied queue's beginning, the
        // second behind it: the put's short way, then its general one.
        const std::vector<float> head(block.begin(), block.begin() + 2 * 170),
            tail(block.begin() + 2 * 170, block.end());
        put(in, head);
        put(in, tail);
      } else {
        put(in, block);
      }
      ins.push_back(in);
      splits.push_back(split);
    }
    for (uint32_t n : {128u, 128u, 200u}) {
      const auto block = pull(mix, n, 2);
      r.out.insert(r.out.end(), block.begin(), block.end());
    }
    for (std::size_t i = 0; i < ins.size(); ++i) {
      r.positions.push_back(BASS_ChannelGetPosition(splits[i], BASS_POS_BYTE));
      r.positions.push_back(BASS_ChannelGetPosition(ins[i], BASS_POS_BYTE));
      platform::bass::detail::Pin pin(platform::bass::detail::Engine::instance().handles(), ins[i]);
      auto* ch = static_cast<platform::bass::detail::Channel*>(pin.get());
      float peak[2];
      double sum[2];
      EXPECT_GT(ch->levels.collect(1u << 20, int64_t(1) << 60, peak, sum), 0u);
      r.peaks.insert(r.peaks.end(), peak, peak + 2);
      r.sums.insert(r.sums.end(), sum, sum + 2);
    }
    BASS_StreamFree(mix);
    for (HSTREAM h : ins)
      BASS_StreamFree(h);
    return r;
  };
  const Result reference = run(Detour::None);
  ASSERT_EQ(reference.out.size(), 300u * 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = run(c.detour);
    ASSERT_EQ(r.out.size(), reference.out.size());
    EXPECT_EQ(std::memcmp(r.out.data(), reference.out.data(), r.out.size() * sizeof(float)), 0);
    EXPECT_EQ(r.positions, reference.positions);
    EXPECT_EQ(std::memcmp(r.peaks.data(), reference.peaks.data(), r.peaks.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(r.sums.data(), reference.sums.data(), r.sums.size() * sizeof(double)), 0);
  }
}

TEST_F(MixerStream, SetMatrixEx_FadesLinearlyOverTheGivenSeconds) {
  const DWORD rate = 8000;
  HSTREAM mix = BASS_Mixer_StreamCreate(rate, 1, kMixFlags);
  HSTREAM src = constantSource(rate, 1, rate * 2, 1.0f);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, src, 0x12000));
  const float zero = 0.0f;
  ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(src, &zero));
  ASSERT_TRUE(BASS_Mixer_ChannelSetMatrixEx(src, &kOne, 1.0f));
  auto out = pull(mix, rate * 3 / 2, 1);
  ASSERT_EQ(out.size(), rate * 3 / 2);
  for (uint32_t f = 0; f < rate; f += 97) EXPECT_NEAR(out[f], double(f) / rate, 1e-6) << f;
  EXPECT_NEAR(out[rate / 2], 0.5, 1e-6);
  for (uint32_t f = rate; f < out.size(); ++f) ASSERT_EQ(out[f], 1.0f) << f;
  BASS_StreamFree(mix);
  BASS_StreamFree(src);
}

TEST_F(MixerStream, Envelope_FadesInOverMixerOutputBytes) {
  // A mono source into a stereo mixer: the envelope counts the mixer's bytes.
  const DWORD rate = 48000;
  HSTREAM mix = BASS_Mixer_StreamCreate(rate, 2, kMixFlags);
  HSTREAM src = constantSource(rate, 1, rate + 100, 1.0f);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, src, 0x12000));
  const BASS_MIXER_NODE nodes[] = {{0, 0.0f}, {BASS_ChannelSeconds2Bytes(mix, 1.0), 1.0f}};
  ASSERT_TRUE(BASS_Mixer_ChannelSetEnvelope(src, BASS_MIXER_ENV_VOL, nodes, 2));
  auto out = pull(mix, rate + 100, 2);
  ASSERT_EQ(out.size(), std::size_t(rate + 100) * 2);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[std::size_t(rate / 2) * 2], 0.5f);
  EXPECT_EQ(out[std::size_t(rate / 2) * 2 + 1], 0.5f);
  EXPECT_NEAR(out[std::size_t(rate / 4) * 2], 0.25, 1e-6);
  EXPECT_EQ(out[std::size_t(rate) * 2], 1.0f);
  EXPECT_EQ(out.back(), 1.0f);
  BASS_StreamFree(mix);
  BASS_StreamFree(src);
}

TEST_F(MixerStream, SourcesAddUp_AndAShortSourceHoldsTheBlockInsteadOfGettingSilence) {
  // Frame f of each source is f (plus 1000 for b): a block that put silence
  // into one source's audio would shift it against the other for good. The
  // sources are push streams, or splits of them beside a slave split each
  // (a route of an input whose meters read it too).
  for (const bool routes : {false, true}) {
    SCOPED_TRACE(routes ? "routes" : "push streams");
    HSTREAM mix = BASS_Mixer_StreamCreate(44100, 1, kMixFlags);
    HSTREAM a = makePush(44100, 1);
    HSTREAM b = makePush(44100, 1);
    HSTREAM c = makePush(44100, 1); // never delivers: it has not started
    std::vector<HSTREAM> sources = {a, b, c};
    if (routes) {
      for (HSTREAM& h : sources) {
        BASS_Split_StreamCreate(h, BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr);
        h = BASS_Split_StreamCreate(h, BASS_STREAM_DECODE, nullptr);
        ASSERT_NE(h, 0u);
      }
    }
    uint32_t putA = 0, putB = 0;
    const auto feed = [](HSTREAM h, uint32_t& next, uint32_t count, float base) {
      put(h, frames(count, 1, [&](uint32_t f, uint32_t) { return base + float(next + f); }));
      next += count;
    };
    // What a source holds: its queue and, for a route, its split's ring.
    const auto held = [&](std::size_t k) {
      DWORD bytes = BASS_ChannelGetData(k == 0 ? a : b, nullptr, BASS_DATA_AVAILABLE);
      if (routes)
        bytes += BASS_ChannelGetData(sources[k], nullptr, BASS_DATA_AVAILABLE);
      return bytes / 4;
    };
    for (HSTREAM h : sources)
      ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, h, 0x12000));
    feed(a, putA, 100, 0.0f);
    feed(b, putB, 40, 1000.0f);
    uint32_t mixed = 0; // frames of both in the output so far
    const auto expectAligned = [&](const std::vector<float>& out) {
      for (std::size_t f = 0; f < out.size(); ++f, ++mixed)
        ASSERT_EQ(out[f], 1000.0f + 2.0f * float(mixed)) << mixed;
    };
    // b has 40: the block stops there, a's other 60 stay queued.
    auto out = pull(mix, 100, 1);
    EXPECT_EQ(out.size(), 40u);
    expectAligned(out);
    // b has nothing now: the mixer gives nothing rather than a alone.
    EXPECT_TRUE(pull(mix, 100, 1).empty());
    EXPECT_EQ(held(0), 60u);
    feed(b, putB, 10, 1000.0f);
    out = pull(mix, 100, 1);
    EXPECT_EQ(out.size(), 10u);
    expectAligned(out);
    // Blocks of uneven sizes, each source ahead in turn: never a frame apart.
    for (uint32_t round = 0; round < 20; ++round) {
      feed(a, putA, 37 + round * 11 % 50, 0.0f);
      feed(b, putB, 61 - round * 7 % 40, 1000.0f);
      for (int k = 0; k < 3; ++k)
        expectAligned(pull(mix, 64, 1));
    }
    EXPECT_EQ(mixed + held(0), putA);
    EXPECT_EQ(mixed + held(1), putB);
    BASS_StreamFree(mix);
    BASS_StreamFree(a);
    BASS_StreamFree(b);
    BASS_StreamFree(c);
  }
}

TEST_F(MixerStream, ASourceFarBehindTheOthersNoLongerHoldsTheMix) {
  // Half a second behind the fullest source, a started one has stopped (its
  // device went quiet): the rest play on, it gets silence where it is short.
  HSTREAM mix = BASS_Mixer_StreamCreate(44100, 1, kMixFlags);
  HSTREAM a = constantSource(44100, 1, 10, 0.25f);
  HSTREAM b = constantSource(44100, 1, 10, 0.5f);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, a, 0x12000));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, b, 0x12000));
  EXPECT_EQ(pull(mix, 100, 1).size(), 10u); // both started
  put(a, frames(22050 - 100, 1, [](uint32_t, uint32_t) { return 0.25f; }));
  EXPECT_TRUE(pull(mix, 100, 1).empty()) << "less than half a second behind: waited for";
  put(a, frames(100, 1, [](uint32_t, uint32_t) { return 0.25f; }));
  auto out = pull(mix, 100, 1);
  ASSERT_EQ(out.size(), 100u);
  for (float v : out)
    EXPECT_EQ(v, 0.25f);
  // Back near the others, it holds the blocks again.
  put(b, frames(21950, 1, [](uint32_t, uint32_t) { return 0.5f; }));
  put(a, frames(50, 1, [](uint32_t, uint32_t) { return 0.25f; }));
  out = pull(mix, 4096, 1);
  ASSERT_EQ(out.size(), 4096u);
  for (float v : out)
    ASSERT_EQ(v, 0.75f);
  BASS_StreamFree(mix);
  BASS_StreamFree(a);
  BASS_StreamFree(b);
}

TEST_F(MixerStream, FreedSourcesLeaveTheMixer) {
  HSTREAM mix = BASS_Mixer_StreamCreate(44100, 2, kMixFlags);
  HSTREAM in = makePush(44100, 2);
  HSTREAM route = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE, nullptr);
  HSTREAM other = constantSource(44100, 2, 1000, 0.5f);
  BASS_Mixer_StreamAddChannel(mix, route, 0x12000);
  BASS_Mixer_StreamAddChannel(mix, other, 0x12000);
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(route), mix);
  put(in, frames(1000, 2, [](uint32_t, uint32_t) { return 0.25f; }));
  EXPECT_EQ(pull(mix, 10, 2)[0], 0.75f);
  BASS_StreamFree(in);  // frees the route split too, which leaves the mixer
  EXPECT_EQ(BASS_Mixer_ChannelGetMixer(route), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  EXPECT_EQ(pull(mix, 10, 2)[0], 0.5f);
  ASSERT_TRUE(BASS_Mixer_ChannelRemove(other));
  EXPECT_FALSE(BASS_Mixer_ChannelRemove(other));
  EXPECT_TRUE(pull(mix, 10, 2).empty());
  // A freed mixer lets its sources go: they can join another.
  HSTREAM mix2 = BASS_Mixer_StreamCreate(44100, 2, kMixFlags);
  BASS_Mixer_StreamAddChannel(mix, other, 0x12000);
  EXPECT_FALSE(BASS_Mixer_StreamAddChannel(mix2, other, 0x12000));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
  BASS_StreamFree(mix);
  EXPECT_TRUE(BASS_Mixer_StreamAddChannel(mix2, other, 0x12000));
  EXPECT_FALSE(BASS_Mixer_StreamAddChannel(mix2, mix2, 0x12000));
  BASS_StreamFree(mix2);
  BASS_StreamFree(other);
}

TEST_F(MixerStream, MixerCannotFeedItself) {
  HSTREAM mix = BASS_Mixer_StreamCreate(44100, 2, kMixFlags);
  HSTREAM split = BASS_Split_StreamCreate(mix, BASS_STREAM_DECODE, nullptr);
  EXPECT_FALSE(BASS_Mixer_StreamAddChannel(mix, split, 0x12000));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  BASS_StreamFree(mix);
}

TEST_F(MixerStream, ThreadedMixingEqualsSingleThreadedBitForBit) {
  auto run = [](int threads) {
    HSTREAM mix = BASS_Mixer_StreamCreate(48000, 2, kMixFlags);
    BASS_ChannelSetAttribute(mix, BASS_ATTRIB_MIXER_THREADS, float(threads));
    std::vector<HSTREAM> srcs;
    for (int i = 0; i < 9; ++i) {
      const DWORD rate = i % 3 == 0 ? 44100 : 48000;  // some resampled
      HSTREAM s = makePush(rate, 1 + i % 3);
      put(s, frames(20000, 1 + i % 3, [i](uint32_t f, uint32_t c) {
        return float(std::sin(0.001 * (i + 1) * f + c));
      }));
      BASS_Mixer_StreamAddChannel(mix, s, 0x12000);
      const float m[6] = {0.3f * i, 0.1f, 0.7f, -0.2f, 0.05f, 0.9f};
      BASS_Mixer_ChannelSetMatrixEx(s, m, 0.1f);
      srcs.push_back(s);
    }
    std::vector<float> all;
    for (int b = 0; b < 8; ++b) {
      auto part = pull(mix, 2000, 2);
      all.insert(all.end(), part.begin(), part.end());
    }
    BASS_StreamFree(mix);
    for (HSTREAM s : srcs) BASS_StreamFree(s);
    return all;
  };
  const auto one = run(1);
  ASSERT_EQ(one.size(), 16000u * 2);
  for (int threads : {2, 4}) {
    SCOPED_TRACE(threads);
    const auto many = run(threads);
    ASSERT_EQ(many.size(), one.size());
    EXPECT_EQ(std::memcmp(many.data(), one.data(), one.size() * sizeof(float)), 0);
  }
  HSTREAM mix = BASS_Mixer_StreamCreate(48000, 2, kMixFlags);
  float v = 0;
  ASSERT_TRUE(BASS_ChannelSetAttribute(mix, BASS_ATTRIB_MIXER_THREADS, 3));
  ASSERT_TRUE(BASS_ChannelGetAttribute(mix, BASS_ATTRIB_MIXER_THREADS, &v));
  EXPECT_EQ(v, 3.0f);
  BASS_StreamFree(mix);
}

// Routes as the engine makes them: a master split per input, a second split
// (slave) of one input, envelopes, a DSP on one input, stereo matrices with
// and without fades; pulled in blocks that wrap the splits' rings.
TEST_F(MixerStream, ThreadedMixingOfSplitsEqualsSingleThreadedBitForBit) {
  struct Case {
    const char* name;
    bool envelopes;
    bool fades;
    bool dsp;
    int routes = 12;
    uint32_t block = 3000; ///< frames per pull
  };
  // 16 routes in blocks of 256 are the smallest work the mixer hands out.
  const Case cases[] = {{"plain", false, false, false},
                        {"envelopes", true, false, false},
                        {"fades and a DSP", false, true, true},
                        {"16 routes, blocks of 256", true, true, false, 16, 256},
                        {"64 routes, blocks of 256", false, false, false, 64, 256}};
  auto halve = [](HDSP, DWORD, void* buffer, DWORD length, void*) {
    auto* x = static_cast<float*>(buffer);
    for (DWORD i = 0; i < length / 4; ++i) x[i] *= 0.5f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = [&](int threads) {
      HSTREAM mix = BASS_Mixer_StreamCreate(48000, 2, kMixFlags);
      BASS_ChannelSetAttribute(mix, BASS_ATTRIB_MIXER_THREADS, float(threads));
      std::vector<HSTREAM> ins;
      for (int i = 0; i < c.routes; ++i) {
        const uint32_t chans = i == 5 ? 1 : 2;
        HSTREAM in = makePush(48000, chans);
        if (c.dsp && i == 3) BASS_ChannelSetDSP(in, halve, nullptr, 0);
        HSTREAM split = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE, nullptr);
        BASS_Mixer_StreamAddChannel(mix, split, 0x12000);
        const float m[4] = {0.7f - 0.05f * i, 0.3f * (i % 3), -0.2f, 0.9f};
        if (c.fades) BASS_Mixer_ChannelSetMatrixEx(split, m, 0.05f);
        else BASS_Mixer_ChannelSetMatrix(split, m);
        if (c.envelopes && i % 2) {
          const BASS_MIXER_NODE nodes[3] = {{0, 0.0f}, {QWORD(8000 + 1000 * i) * 8, 1.0f},
                                            {40000 * 8, 0.25f}};
          BASS_Mixer_ChannelSetEnvelope(split, BASS_MIXER_ENV_VOL, nodes, 3);
        }
        if (i == 7) {
          HSTREAM slave = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr);
          BASS_Mixer_StreamAddChannel(mix, slave, 0x12000);
        }
        ins.push_back(in);
      }
      std::vector<float> all;
      for (int b = 0; b < 40; ++b) {
        for (std::size_t i = 0; i < ins.size(); ++i) {
          const uint32_t chans = i == 5 ? 1 : 2;
          put(ins[i], frames(c.block, chans, [&](uint32_t f, uint32_t ch) {
                return float(std::sin(0.0007 * double(i + 1) * (b * c.block + f) + ch));
              }));
        }
        auto part = pull(mix, c.block, 2);
        all.insert(all.end(), part.begin(), part.end());
      }
      BASS_StreamFree(mix);
      for (HSTREAM h : ins) BASS_StreamFree(h);
      return all;
    };
    const auto one = run(1);
    ASSERT_EQ(one.size(), 40u * c.block * 2);
    for (int threads : {2, 4}) {
      SCOPED_TRACE(threads);
      const auto many = run(threads);
      ASSERT_EQ(many.size(), one.size());
      EXPECT_EQ(std::memcmp(many.data(), one.data(), one.size() * sizeof(float)), 0);
    }
  }
}

TEST_F(MixerStream, SixteenBitMixerClipsOnOutput) {
  HSTREAM mix = BASS_Mixer_StreamCreate(44100, 1, BASS_STREAM_DECODE);
  HSTREAM a = constantSource(44100, 1, 4, 0.75f);
  HSTREAM b = constantSource(44100, 1, 4, 0.75f);
  BASS_Mixer_StreamAddChannel(mix, a, 0x12000);
  BASS_Mixer_StreamAddChannel(mix, b, 0x12000);
  int16_t out[4] = {};
  ASSERT_EQ(BASS_ChannelGetData(mix, out, sizeof out), sizeof out);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(BASS_ChannelSeconds2Bytes(mix, 1.0), 88200u);
  BASS_StreamFree(mix);
  BASS_StreamFree(a);
  BASS_StreamFree(b);
}
