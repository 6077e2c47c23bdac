#pragma once
// Judging sines recorded off PulseAudio null sinks window by window: a FIFO
// writer that keeps a clock of its own (a pipe source's device), each tone's
// level and phase per window of a recording (least squares at every tone's
// frequency), and a tone's gaps, phase steps and delay moves from those. The
// phase is read against the recording's frame count: a tone's delay is
// judged exactly only when every sink keeps the same time (see the input
// timing tests).
#include "Process.h"
#include "PulseNullSinkFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lmx::peer {

/// pactl on `server` with `args`; its exit status, its output in `out`.
inline int Pactl(const PulseNullSinkFixture& server, const std::vector<std::string>& args, std::string* out = nullptr) {
  std::vector<std::string> cmd{"pactl"};
  cmd.insert(cmd.end(), args.begin(), args.end());
  return Process::run(cmd, server.clientEnv(), out, 20000);
}

/// Writes a stereo sine at `rate` into a FIFO at `pace` times that rate's
/// pace, in 10-ms pieces, until stopped: the clock of a device, which at
/// pace 1.0 is this machine's monotonic clock (a null sink's too).
class PacedPipe {
public:
  PacedPipe(std::string path, double tone, int rate, double pace)
      : mPath(std::move(path)), mTone(tone), mRate(rate), mPace(pace) {}
  ~PacedPipe() { stop(); }
  void start() {
    mThread = std::thread([this] { run(); });
  }
  void stop() {
    mStop.store(true);
    if (mThread.joinable())
      mThread.join();
  }

private:
  void run() {
    // The device's clock is this thread's: a loaded machine that holds it
    // up starves the pipe source, a hole that is the feed's, not the
    // path's. A real-time priority, where it is allowed, keeps it on time.
    sched_param param{};
    param.sched_priority = 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    // Opening for writing waits for the reader (the server's pipe source).
    const int fd = ::open(mPath.c_str(), O_WRONLY);
    if (fd < 0)
      return;
    // From then on it never waits on a full pipe, so that stop() ends it
    // whether or not the reader still reads.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const auto start = std::chrono::steady_clock::now();
    uint64_t written = 0;
    std::vector<float> piece;
    while (!mStop.load()) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const auto due = static_cast<uint64_t>(elapsed * mRate * mPace);
      if (due > written) {
        const uint64_t n = due - written;
        piece.resize(n * 2);
        for (uint64_t f = 0; f < n; ++f) {
          const float v = float(0.5 * std::sin(2 * M_PI * mTone * double(written + f) / mRate));
          piece[2 * f] = piece[2 * f + 1] = v;
        }
        const char* p = reinterpret_cast<const char*>(piece.data());
        std::size_t left = piece.size() * sizeof(float);
        while (left > 0 && !mStop.load()) {
          const ssize_t w = ::write(fd, p, left);
          if (w < 0 && errno == EAGAIN) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
          }
          if (w <= 0)
            break;
          p += w;
          left -= std::size_t(w);
        }
        written = due;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
  }
  std::string mPath;
  double mTone;
  int mRate;
  double mPace;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

/// Each tone's level and unwrapped phase per window of one channel, all
/// tones fitted together by least squares.
struct Tracks {
  std::vector<std::vector<double>> level, phase; ///< [tone][window]
};

/// The tracks of `tones` on channel `chan` of a stereo recording at `rate`,
/// in windows of `window` frames from frame `from` up to frame `to` (or the
/// recording's end).
inline Tracks Follow(const std::vector<float>& got, const std::vector<double>& tones, int chan, std::size_t window,
                     int rate, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  const std::size_t k = tones.size(), n = 2 * k, frames = std::min(got.size() / 2, to);
  Tracks t;
  t.level.resize(k);
  t.phase.resize(k);
  for (std::size_t at = from; at + window <= frames; at += window) {
    std::vector<double> a(n * n, 0.0), b(n, 0.0), basis(n);
    for (std::size_t f = at; f < at + window; ++f) {
      for (std::size_t i = 0; i < k; ++i) {
        const double arg = 2 * M_PI * tones[i] * double(f) / rate;
        basis[2 * i] = std::cos(arg);
        basis[2 * i + 1] = std::sin(arg);
      }
      for (std::size_t i = 0; i < n; ++i) {
        b[i] += basis[i] * got[2 * f + std::size_t(chan)];
        for (std::size_t j = 0; j < n; ++j)
          a[i * n + j] += basis[i] * basis[j];
      }
    }
    for (std::size_t c = 0; c < n; ++c) // Gauss-Jordan; well conditioned
      for (std::size_t r = 0; r < n; ++r) {
        if (r == c)
          continue;
        const double factor = a[r * n + c] / a[c * n + c];
        for (std::size_t j = 0; j < n; ++j)
          a[r * n + j] -= factor * a[c * n + j];
        b[r] -= factor * b[c];
      }
    for (std::size_t i = 0; i < k; ++i) {
      const double c = b[2 * i] / a[2 * i * n + 2 * i], s = b[2 * i + 1] / a[(2 * i + 1) * n + 2 * i + 1];
      double p = std::atan2(s, c);
      if (!t.phase[i].empty()) {
        const double last = t.phase[i].back();
        while (p - last > M_PI)
          p -= 2 * M_PI;
        while (p - last < -M_PI)
          p += 2 * M_PI;
      }
      t.phase[i].push_back(p);
      t.level[i].push_back(std::hypot(c, s));
    }
  }
  return t;
}

struct Judged {
  int gaps = 0, steps = 0;
  double delayMoveMs = 0;
  std::string where;
};

/// How far one tone's delay at 10-ms window `at` lies from that at window
/// `reference`, in ms (later is positive), from its 20-ms phases.
inline double DelayMs(const Tracks& phases, std::size_t tone, double freq, std::size_t reference, std::size_t at) {
  const auto& phase = phases.phase[tone];
  return (phase[at / 2] - phase[reference / 2]) / (2 * M_PI * freq) * 1000.0;
}

/// One tone's gaps (10-ms windows of `levels`) and steps (20-ms windows of
/// `phases`) in 10-ms windows [from, to) of a recording at `rate`, and how
/// far its delay moves from that of window `reference` in windows `checks`.
/// Its level is the median of [from, to).
inline Judged Judge(const Tracks& levels, const Tracks& phases, std::size_t tone, double freq, int rate,
                    std::size_t from, std::size_t to, std::size_t reference, const std::vector<std::size_t>& checks) {
  Judged j;
  const auto& level = levels.level[tone];
  const auto& phase = phases.phase[tone];
  to = std::min(to, level.size());
  if (from + 10 >= to || reference >= to) {
    j.where = " not recorded;";
    j.gaps = 1;
    return j;
  }
  std::vector<double> sorted(level.begin() + std::ptrdiff_t(from), level.begin() + std::ptrdiff_t(to));
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
  const double floor = sorted[sorted.size() / 2] * std::pow(10.0, -3.0 / 20);
  const double framesPerRadian = rate / (2 * M_PI * freq);
  char text[96];
  for (std::size_t w = from; w < to; ++w)
    if (level[w] < floor && ++j.gaps <= 5) {
      std::snprintf(text, sizeof text, " gap at %.2f s;", double(w) / 100);
      j.where += text;
    }
  const std::size_t pFrom = from / 2, pTo = std::min(to / 2, phase.size());
  // A line through the five windows after w and one through the five
  // before, each taken to w: a frame lost or put in moves the phase for
  // good (the lines part), a clock being followed bends it smoothly
  // (which the two lines, mirror images, see alike).
  const auto atW = [&](std::size_t first, double x0) { // five windows from `first`, x0 their offset from w
    double mean = 0, slope = 0;
    for (int i = 0; i < 5; ++i)
      mean += phase[first + std::size_t(i)] / 5;
    for (int i = 0; i < 5; ++i)
      slope += (i - 2) * (phase[first + std::size_t(i)] - mean) / 10;
    return mean - slope * (x0 + 2);
  };
  for (std::size_t w = pFrom + 5; w + 6 < pTo; ++w) {
    const double step = std::fabs(atW(w + 1, 1) - atW(w - 5, -5)) * framesPerRadian;
    if (step >= 0.5 && ++j.steps <= 5) {
      std::snprintf(text, sizeof text, " step of %.1f frames at %.2f s;", step, double(w) / 50);
      j.where += text;
    }
  }
  for (std::size_t w : checks) {
    const std::size_t at = std::min(w, to - 1) / 2, ref = reference / 2;
    if (at >= phase.size() || ref >= phase.size())
      continue;
    const double ms = DelayMs(phases, tone, freq, 2 * ref, 2 * at);
    j.delayMoveMs = std::max(j.delayMoveMs, std::fabs(ms));
    std::snprintf(text, sizeof text, " delay %+.2f ms at %.1f s;", ms, double(at) / 50);
    j.where += text;
  }
  return j;
}

/// "name: N gaps, N steps, delay moved X ms" and where.
inline std::string Format(const char* name, const Judged& j) {
  char text[64];
  std::snprintf(text, sizeof text, "%d gaps, %d steps, delay moved %.2f ms", j.gaps, j.steps, j.delayMoveMs);
  return std::string(name) + ": " + text + j.where;
}

/// Prints `j` as "[ label ] name: …" and expects the tone held: no gap, no
/// phase step, and its delay within 5 ms of the reference's. `trace` (the
/// delay along the run, say) goes before a failed delay's message.
inline void ExpectHeld(const char* label, const char* name, const Judged& j, const std::string& trace = {}) {
  std::printf("[ %s ] %s\n", label, Format(name, j).c_str());
  EXPECT_EQ(j.gaps, 0) << Format(name, j);
  EXPECT_EQ(j.steps, 0) << Format(name, j);
  EXPECT_LT(j.delayMoveMs, 5.0) << trace << Format(name, j);
}

} // namespace lmx::peer
