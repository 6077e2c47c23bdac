/*
 * Answers which monitor is primary, nearest to a point or best for a rectangle. Each query works
 * on its own copy of the list, taken under the lock, so another thread may replace the lists
 * meanwhile.
 */
#include "platform/gui/Monitors.h"

#include <cstdlib>
#include <limits>
#include <mutex>

namespace platform::gui {

namespace {

struct State {
  std::mutex mutex;
  std::vector<Monitor> fake;
  std::vector<Monitor> reported;
};

State& state() {
  static State s;
  return s;
}

long long distanceSquared(const Rect& r, std::int32_t x, std::int32_t y) {
  // The right and bottom edges lie outside the rectangle: with right = 1920, x = 1919 has distance
  // 0 and x = 1920 has distance 1.
  const long long dx = x < r.left ? r.left - x : (x >= r.right ? x - (r.right - 1) : 0);
  const long long dy = y < r.top ? r.top - y : (y >= r.bottom ? y - (r.bottom - 1) : 0);
  return dx * dx + dy * dy;
}

} // namespace

std::vector<Monitor> Monitors::list() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // A fake list hides the reported one until it is set to empty. The fixed monitor at the end
  // keeps the result from being empty, which the calls to front() below rely on.
  if (!s.fake.empty())
    return s.fake;
  if (!s.reported.empty())
    return s.reported;
  return {Monitor{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1080}, true}};
}

void Monitors::setFake(std::vector<Monitor> monitors) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.fake = std::move(monitors);
}

void Monitors::setReported(std::vector<Monitor> monitors) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.reported = std::move(monitors);
}

Monitor Monitors::primary() {
  const std::vector<Monitor> all = list();
  for (const Monitor& m : all) {
    if (m.primary)
      return m;
  }
  return all.front();
}

Monitor Monitors::nearest(std::int32_t x, std::int32_t y) {
  const std::vector<Monitor> all = list();
  const Monitor* best = &all.front();
  long long bestDistance = std::numeric_limits<long long>::max();
  for (const Monitor& m : all) {
    const long long d = distanceSquared(m.bounds, x, y);
    // Strictly less, so the earlier monitor wins a tie.
    if (d < bestDistance) {
      bestDistance = d;
      best = &m;
    }
  }
  return *best;
}

Monitor Monitors::forRect(const Rect& rect) {
  const std::vector<Monitor> all = list();
  const Monitor* best = nullptr;
  long long bestArea = 0;
  for (const Monitor& m : all) {
    const Rect i = m.bounds.intersect(rect);
    // Widened before multiplying, as the area could overflow 32 bits.
    const long long area = i.isEmpty() ? 0 : (long long)i.width() * i.height();
    if (area > bestArea) {
      bestArea = area;
      best = &m;
    }
  }
  if (best)
    return *best;
  // Without any overlap, the monitor nearest to the centre of the rectangle is taken.
  return nearest(rect.left + rect.width() / 2, rect.top + rect.height() / 2);
}

} // namespace platform::gui
