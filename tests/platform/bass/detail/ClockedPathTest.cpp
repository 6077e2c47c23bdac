// Clock-locked mixers (BASS_MIXER_CLOCKED): every source on a path of its
// own. Sources are fed and mixers pulled in 10-ms ticks of a simulated
// clock, each source at its own rate and pace, each on a channel of its
// own; each output channel's tone is followed window by window (10 ms):
// its level (no window 3 dB or more down: a gap), its phase (a move of half
// a frame or more in one window beyond the move of the window before: a
// slip) and the delay that phase gives, which must stay within 5 ms of its
// value before a fault.
#include "../BassTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace bass_test;

namespace {

constexpr DWORD kOutRate = 48000;
constexpr uint32_t kTickFrames = kOutRate / 100; ///< a pull: one window
constexpr double kLevel = 0.5;

/// A source fed in ticks: a sine at `tone` Hz of its own clock, `pace`
/// times as many frames per tick as its rate says (its clock runs that
/// much fast), delivered every tick or, with `jitter`, 1 to `jitter` ticks
/// apart as a fixed sequence draws them (a device's fragments, which come
/// irregularly), nothing from `stallFrom` for `stallTicks` ticks, and what
/// falls due from `holdFrom` for `holdTicks` ticks held back and delivered
/// at once after them (a device starved of its thread for a moment).
struct Feed {
  DWORD rate;
  double pace;
  double tone;
  int jitter = 1;
  int stallFrom = -1, stallTicks = 0;
  int holdFrom = -1, holdTicks = 0;
  int nextAt = 0;
  uint32_t draw = 12345;
  HSTREAM push = 0;
  double owed = 0;
  uint64_t fed = 0;
  void tick(int t) {
    owed += double(rate) * pace / 100.0;
    if (t < nextAt || (holdFrom >= 0 && t >= holdFrom && t < holdFrom + holdTicks))
      return;
    draw = draw * 1103515245u + 12345u;
    nextAt = t + 1 + int((draw >> 16) % uint32_t(jitter));
    const auto n = static_cast<uint32_t>(owed);
    owed -= n;
    if (stallFrom >= 0 && t >= stallFrom && t < stallFrom + stallTicks)
      return; // its device is silent
    const uint64_t at = fed;
    put(push, frames(n, 1, [&](uint32_t f, uint32_t) {
          return float(kLevel * std::sin(2 * M_PI * tone * double(at + f) / rate));
        }));
    fed += n;
  }
};

/// One output channel's tone, window by window.
struct Track {
  std::vector<double> rms, phase; ///< per window; phase unwrapped, radians
};

/// Least-squares phase and level of a tone at `freq` (cycles per output
/// frame times the rate) in each window of one channel of `out`.
Track follow(const std::vector<float>& out, uint32_t chans, uint32_t chan, double freq) {
  Track t;
  const std::size_t frames = out.size() / chans;
  double last = 0;
  for (std::size_t at = 0; at + kTickFrames <= frames; at += kTickFrames) {
    double cc = 0, ss = 0, cs = 0, yc = 0, ys = 0, sq = 0;
    for (std::size_t f = at; f < at + kTickFrames; ++f) {
      const double w = 2 * M_PI * freq * double(f) / kOutRate, c = std::cos(w), s = std::sin(w);
      const double y = out[f * chans + chan];
      cc += c * c, ss += s * s, cs += c * s, yc += y * c, ys += y * s, sq += y * y;
    }
    const double det = cc * ss - cs * cs;
    const double a = (yc * ss - ys * cs) / det, b = (ys * cc - yc * cs) / det;
    double p = std::atan2(a, b); // y = sin(w + p) = b sin w + a cos w
    if (!t.phase.empty()) {
      while (p - last > M_PI)
        p -= 2 * M_PI;
      while (p - last < -M_PI)
        p += 2 * M_PI;
    }
    last = p;
    t.phase.push_back(p);
    t.rms.push_back(std::sqrt(sq / kTickFrames));
  }
  return t;
}

struct Findings {
  int gaps = 0, slips = 0;
  int moves = 0;          ///< windows whose phase moved by half a frame or more at all
  double delayMoveMs = 0; ///< the largest, against the window `reference`
  std::string where;
};

/// Gaps and slips from window `from` on, and how far the delay moves from
/// that of window `reference` in windows `checks`.
Findings judge(const Track& t, double freq, std::size_t from, std::size_t reference,
               const std::vector<std::size_t>& checks) {
  Findings f;
  const double floor = kLevel / std::sqrt(2.0) * std::pow(10.0, -3.0 / 20);
  const double framesPerRadian = kOutRate / (2 * M_PI * freq);
  for (std::size_t w = from; w < t.rms.size(); ++w) {
    if (t.rms[w] < floor && ++f.gaps <= 5)
      f.where += " gap at " + std::to_string(double(w) / 100) + " s;";
    if (w > from + 1) {
      // A frame dropped or put in moves the phase in one window against
      // the windows around it; a clock being followed moves it smoothly.
      const double move = (t.phase[w] - t.phase[w - 1]) * framesPerRadian;
      const double before = (t.phase[w - 1] - t.phase[w - 2]) * framesPerRadian;
      const double step = std::fabs(move - before);
      if (step >= 0.5 && ++f.slips <= 5)
        f.where += " slip of " + std::to_string(step) + " frames at " + std::to_string(double(w) / 100) + " s;";
    }
    // On the output's own clock the phase holds still: any move is the
    // loop bending a source it need not bend.
    if (w > from && std::fabs(t.phase[w] - t.phase[w - 1]) * framesPerRadian >= 0.5 && ++f.moves <= 5)
      f.where += " phase moved at " + std::to_string(double(w) / 100) + " s;";
  }
  for (std::size_t w : checks) {
    if (w >= t.phase.size() || reference >= t.phase.size()) {
      // Blocks that came short: the output is that much behind.
      f.delayMoveMs = std::max(f.delayMoveMs, double(w + 1 - std::min(w + 1, t.phase.size())) * 10.0);
      f.where += " output short by " + std::to_string(w + 1 - std::min(w + 1, t.phase.size())) + " windows;";
      continue;
    }
    const double ms = std::fabs(t.phase[w] - t.phase[reference]) * framesPerRadian * 1000.0 / kOutRate;
    f.delayMoveMs = std::max(f.delayMoveMs, ms);
  }
  return f;
}

struct Case {
  const char* name;
  Feed other; ///< a second source beside the steady one on the first mixer
  int ticks;
  std::size_t before; ///< the window the delays count from
  std::size_t after;  ///< a window after the fault
  bool otherIsSteady; ///< the second source keeps its delay too (no stall)
  /// From this window on the second source has no slip: a clock that
  /// differs is learned in the first seconds, while its tone is heard a
  /// little off its pitch.
  std::size_t otherSettled = 200;
  /// The second source runs on the output's clock: its phase never moves.
  bool otherOnOurClock = false;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ClockedPath : public ::testing::TestWithParam<Case> {
protected:
  void SetUp() override { initNoSound(); }
};

/// The steady source (48 kHz, 200 Hz) through two splits: on the first
/// mixer, left, beside the case's second source (right), and alone on a
/// second mixer, as one input routed to two outputs (the second split a
/// slave, as the engine makes a second route). Both mixers are
/// pulled a tick at a time, as two devices would.
TEST_P(ClockedPath, EverySourceKeepsItsTimeBesideTheOthers) {
  const Case& c = GetParam();
  Feed steady{kOutRate, 1.0, 200.0};
  Feed other = c.other;
  steady.push = makePush(steady.rate, 1);
  other.push = makePush(other.rate, 1);
  const DWORD mixFlags = BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE | BASS_MIXER_CLOCKED;
  HSTREAM mix1 = BASS_Mixer_StreamCreate(kOutRate, 2, mixFlags), mix2 = BASS_Mixer_StreamCreate(kOutRate, 1, mixFlags);
  HSTREAM split1 = BASS_Split_StreamCreate(steady.push, BASS_STREAM_DECODE, nullptr);
  // The second a slave, as a second route of one input is: in a
  // clock-locked mixer it fetches for itself.
  HSTREAM split2 = BASS_Split_StreamCreate(steady.push, BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr);
  ASSERT_TRUE(mix1 && mix2 && split1 && split2);
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix1, split1, BASS_MIXER_MATRIX));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix1, other.push, BASS_MIXER_MATRIX));
  ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix2, split2, BASS_MIXER_MATRIX));
  const float left[2] = {1.0f, 0.0f}, right[2] = {0.0f, 1.0f};
  ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(split1, left));
  ASSERT_TRUE(BASS_Mixer_ChannelSetMatrix(other.push, right));

  std::vector<float> out1, out2;
  int silent = 0; // ticks before the first sound: paths learn their sources first
  for (int t = 0; t < c.ticks; ++t) {
    steady.tick(t);
    other.tick(t);
    // Each device asks for its tick; a short answer is what it would play.
    const auto a = pull(mix1, kTickFrames, 2);
    const auto b = pull(mix2, kTickFrames, 1);
    if (out1.empty() && out2.empty() && a.empty() && b.empty())
      ++silent;
    out1.insert(out1.end(), a.begin(), a.end());
    out2.insert(out2.end(), b.begin(), b.end());
  }
  ASSERT_LT(silent, 10);
  const std::size_t from = 200; // 2 s: every path has joined
  const std::vector<std::size_t> checks = {c.after, std::size_t(c.ticks - silent) - 2};
  const double otherTone = other.tone * other.pace; // its clock's tone, heard at ours
  const Findings onBoth = judge(follow(out1, 2, 0, 200.0), 200.0, from, c.before, checks);
  const Findings alone = judge(follow(out2, 1, 0, 200.0), 200.0, from, c.before, checks);
  std::printf("[ %s ] steady beside it: %d gaps, %d slips, delay moved %.2f ms;%s\n", c.name, onBoth.gaps, onBoth.slips,
              onBoth.delayMoveMs, onBoth.where.c_str());
  std::printf("[ %s ] steady alone: %d gaps, %d slips, delay moved %.2f ms;%s\n", c.name, alone.gaps, alone.slips,
              alone.delayMoveMs, alone.where.c_str());
  for (const Findings* f : {&onBoth, &alone}) {
    EXPECT_EQ(f->gaps, 0) << f->where;
    EXPECT_EQ(f->slips, 0) << f->where;
    EXPECT_LT(f->delayMoveMs, 5.0) << f->where;
  }
  const Track otherTrack = follow(out1, 2, 1, otherTone);
  if (c.otherIsSteady) {
    const Findings o = judge(otherTrack, otherTone, c.otherSettled, c.before, checks);
    std::printf("[ %s ] second source: %d gaps, %d slips, delay moved %.2f ms;%s\n", c.name, o.gaps, o.slips,
                o.delayMoveMs, o.where.c_str());
    EXPECT_EQ(o.gaps, 0) << o.where;
    EXPECT_EQ(o.slips, 0) << o.where;
    EXPECT_LT(o.delayMoveMs, 5.0) << o.where;
    if (c.otherOnOurClock) {
      EXPECT_EQ(o.moves, 0) << o.where;
      EXPECT_LT(o.delayMoveMs, 0.05) << o.where; // not bent at all
    }
  } else {
    // The stalled source is silent on its own path and sounds again after it.
    const std::size_t stallEnd = std::size_t(c.other.stallFrom + c.other.stallTicks);
    ASSERT_GT(otherTrack.rms.size(), stallEnd + 100);
    EXPECT_LT(otherTrack.rms[stallEnd - 10], 0.01);
    EXPECT_GT(otherTrack.rms[stallEnd + 50], 0.3);
  }
  for (HSTREAM h : {mix1, mix2, split1, split2, steady.push, other.push})
    BASS_StreamFree(h);
}

/// A fault that leaves every path's fill off its target for a moment: the
/// device (both mixers) stops pulling from `stallFrom` for `stallTicks`
/// ticks, its sources delivering on, and then asks `catchUpTicks` more
/// than a tick at once (its server refilling what it played meanwhile);
/// or one source's deliveries are held back (`Feed::holdFrom`).
struct Upset {
  const char* name;
  Feed held; ///< on the output's own clock, beside a source at 44.1 kHz
  int stallFrom = -1, stallTicks = 0, catchUpTicks = 0;
};

void PrintTo(const Upset& u, std::ostream* os) {
  *os << u.name;
}

class ClockedPathUpset : public ::testing::TestWithParam<Upset> {
protected:
  void SetUp() override { initNoSound(); }
};

/// Each path's delay, the mean of what its source holds queued after each
/// pull over a second, comes back to within 1 ms of what it was before the
/// fault a few seconds after it, and stays there.
TEST_P(ClockedPathUpset, EveryPathComesBackToItsDelay) {
  const Upset& u = GetParam();
  constexpr int kTicks = 3500, kFault = 2000;
  std::vector<Feed> feeds = {u.held, Feed{44100, 1.0, 300.0}};
  const DWORD mixFlags = BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE | BASS_MIXER_CLOCKED;
  HSTREAM mix = BASS_Mixer_StreamCreate(kOutRate, 1, mixFlags);
  ASSERT_TRUE(mix);
  for (Feed& f : feeds) {
    f.push = makePush(f.rate, 1);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, f.push, 0));
  }
  // Per source and second: the sum of the frames queued after each pull.
  std::vector<std::vector<double>> queued(feeds.size(), std::vector<double>(kTicks / 100, 0.0));
  for (int t = 0; t < kTicks; ++t) {
    for (Feed& f : feeds)
      f.tick(t);
    if (t >= u.stallFrom && t < u.stallFrom + u.stallTicks)
      continue;
    const uint32_t ask = kTickFrames * (t == u.stallFrom + u.stallTicks ? 1 + u.catchUpTicks : 1);
    pull(mix, ask, 1);
    for (std::size_t i = 0; i < feeds.size(); ++i)
      queued[i][t / 100] +=
          double(BASS_StreamPutData(feeds[i].push, nullptr, 0)) / sizeof(float) / feeds[i].rate * 10.0;
  }
  for (std::size_t i = 0; i < feeds.size(); ++i) {
    const double before = queued[i][kFault / 100 - 1];
    std::string trace;
    double worst = 0;
    for (int s = kFault / 100 - 2; s < kTicks / 100; ++s) {
      char b[32];
      std::snprintf(b, sizeof b, " %.2f", queued[i][s]);
      trace += b;
      if (s >= kFault / 100 + 5)
        worst = std::max(worst, std::fabs(queued[i][s] - before));
    }
    std::printf("[ %s ] source %zu, its delay each second (ms):%s\n", u.name, i, trace.c_str());
    EXPECT_LT(worst, 1.0) << "source " << i << ":" << trace;
  }
  BASS_StreamFree(mix);
  for (Feed& f : feeds)
    BASS_StreamFree(f.push);
}

INSTANTIATE_TEST_SUITE_P(Faults, ClockedPathUpset,
                         ::testing::Values(
                             // The device stalls 200 ms and then takes back 180 of them.
                             Upset{"output stalls", Feed{kOutRate, 1.0, 200.0}, 2000, 20, 18},
                             // It pauses 40 ms and then goes on as before: a backlog the
                             // loop would take in only slowly.
                             Upset{"output pauses", Feed{kOutRate, 1.0, 200.0}, 2000, 4, 0}),
                         [](const ::testing::TestParamInfo<Upset>& i) {
                           std::string n;
                           for (const char* p = i.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p)))
                               n += *p;
                           return n;
                         });

INSTANTIATE_TEST_SUITE_P(Faults, ClockedPath,
                         ::testing::Values(
                             // 3 s without a frame from the second source, from 5 s on.
                             Case{"stalled", Feed{kOutRate, 1.0, 300.0, 1, 500, 300}, 2000, 450, 1000, false},
                             // A second sound card: 44.1 kHz on a clock 0.1 % fast, its
                             // fragments 10 to 40 ms apart.
                             Case{"44.1 kHz", Feed{44100, 1.001, 300.0, 4}, 4000, 1500, 2500, true, 1500},
                             // A device whose clock runs 0.5 % slow: the loop learns it in seconds.
                             Case{"0.5 % slow", Feed{kOutRate, 0.995, 300.0}, 9000, 3000, 6000, true, 3000},
                             // A clock hardly off, 0.02 % fast: the fill creeps to the dead band's
                             // edge before the loop steers at all, and from then on the loop holds
                             // it close to where it settled, not at the edge.
                             Case{"0.02 % fast", Feed{kOutRate, 1.0002, 300.0}, 12000, 1000, 9000, true, 1000},
                             // Another input on the output's own clock, its fragments 10 to
                             // 40 ms apart: from its first sound on, its ratio stays 1.
                             Case{"own clock", Feed{kOutRate, 1.0, 300.0, 4}, 1500, 60, 600, true, 60, true}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           std::string n;
                           for (const char* p = i.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p)))
                               n += *p;
                           return n;
                         });

} // namespace
