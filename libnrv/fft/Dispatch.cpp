// Entry points: one table of seven implementations per entry, filled once at
// load from level 0 upwards, indexed by the level on every call.
#include <atomic>

#include "Fft.h"
#include "FftTesting.h"

namespace nrv::fft {
namespace {

struct DispatchTable {
  // The real-transform family of each level: its four entries and the orders
  // it serves. The sizes, the record layout and the kernels of one order must
  // come from the same level, so an order a level does not carry takes all
  // four entries from the nearest level below that does (level 0 carries all).
  struct RealFamily {
    RealTransformFn forward, inverse;
    RealGetSizeFn getSize;
    RealInitFn init;
    int32_t first, last;
    // The level's second own range (mid orders with entries of their own).
    RealTransformFn midForward, midInverse;
    int32_t midFirst, midLast;

    bool inMid(int32_t order) const { return midForward && order >= midFirst && order <= midLast; }
    /// The highest order the family's own entries serve (-1: none).
    int32_t highest() const {
      const int32_t own = forward ? last : -1, mid = midForward ? midLast : -1;
      return own > mid ? own : mid;
    }
    bool serves(int32_t order) const { return (forward && order >= first && order <= last) || inMid(order); }
    RealTransformFn forwardFor(int32_t order) const { return inMid(order) ? midForward : forward; }
    RealTransformFn inverseFor(int32_t order) const { return inMid(order) ? midInverse : inverse; }
  };
  RealFamily real[kLevelCount];
  MulPackedFn mulPacked[kLevelCount];
  MulAddFn complexMulAdd[kLevelCount];
};

DispatchTable buildTable() {
  DispatchTable t{};
  for (int32_t l = 0; l < kLevelCount; ++l) {
    const LevelApi& api = levelApi(l);
    const bool ownReal = api.realForward && api.realInverse && api.realInit && api.realGetSize &&
                         api.realFirstOrder <= api.realLastOrder;
    const bool ownMid = api.realMidForward && api.realMidInverse && api.realInit && api.realGetSize &&
                        api.realMidFirstOrder <= api.realMidLastOrder;
    DispatchTable::RealFamily f{nullptr, nullptr, nullptr, nullptr, 1, 0, nullptr, nullptr, 1, 0};
    if (ownReal || ownMid) {
      f.getSize = api.realGetSize;
      f.init = api.realInit;
    }
    if (ownReal) {
      f.forward = api.realForward;
      f.inverse = api.realInverse;
      f.first = api.realFirstOrder;
      f.last = api.realLastOrder;
    }
    if (ownMid) {
      f.midForward = api.realMidForward;
      f.midInverse = api.realMidInverse;
      f.midFirst = api.realMidFirstOrder;
      f.midLast = api.realMidLastOrder;
    }
    t.real[l] = f;
    t.mulPacked[l] = api.mulPackedSpectra ? api.mulPackedSpectra : t.mulPacked[l - 1];
    t.complexMulAdd[l] = api.complexMulAdd ? api.complexMulAdd : t.complexMulAdd[l - 1];
  }
  return t;
}

// Filled before any other static initialiser of the program can call in.
__attribute__((init_priority(101))) const DispatchTable gTable = buildTable();

std::atomic<int32_t> gLevel{0};

inline int32_t level() { return gLevel.load(std::memory_order_relaxed); }

/// The level whose real family serves this order at the current level.
/// Level 0 serves every order it can, and answers the out-of-range ones with -15.
/// An order above the current level's highest is out of range there (its
/// size query and init answer -15) even where a lower level carries it.
inline int32_t realFamilyLevel(int32_t order) {
  int32_t l = level();
  if (gTable.real[l].getSize && order > gTable.real[l].highest()) return l;
  while (l > 0 && !gTable.real[l].serves(order)) --l;
  return l;
}
inline const DispatchTable::RealFamily& realFamily(int32_t order) { return gTable.real[realFamilyLevel(order)]; }
/// A record's order, or 0 for a missing one (every family reports -8 then).
inline int32_t orderOf(const FftRealSpec* spec) { return spec ? spec->order : 0; }

/// The family that built the record: its tables are laid out for that
/// level's kernels only, so a level change after the set-up must not hand
/// it to another level's code. Records of unknown origin (built through a
/// level's own init) take the current level's family.
inline const DispatchTable::RealFamily& recordFamily(const FftRealSpec* spec) {
  const int32_t order = orderOf(spec);
  if (spec && spec->madeAtLevel >= 1 && spec->madeAtLevel <= kLevelCount) {
    const DispatchTable::RealFamily& f = gTable.real[spec->madeAtLevel - 1];
    if (f.serves(order)) return f;
  }
  return realFamily(order);
}

}  // namespace

const LevelApi& levelApi(int32_t level) {
  switch (level) {
    case 1: return levelApi1();
    case 2: return levelApi2();
    case 3: return levelApi3();
    case 4: return levelApi4();
    case 5: return levelApi5();
    case 6: return levelApi6();
    default: return levelApi0();
  }
}

void forceCpuLevel(int32_t l) {
  if (l >= 0 && l < kLevelCount) gLevel.store(l, std::memory_order_relaxed);
}

}  // namespace nrv::fft

using namespace nrv::fft;

extern "C" {

int32_t fftSelectCpuLevel(void) {
  uint64_t f = 0;
  fftGetCpuFeatures(&f);
  gLevel.store(levelFromFeatures(f), std::memory_order_relaxed);
  return fftCheckCpuVendor() ? kFftOk : kFftNotIntel;
}

int32_t fftGetCpuLevel(void) { return level(); }

int32_t fftRealGetSize(int32_t order, int32_t flag, int32_t hint, int32_t* s, int32_t* i,
                       int32_t* w) {
  return realFamily(order).getSize(order, flag, hint, s, i, w);
}
int32_t fftRealInit(FftRealSpec** spec, int32_t order, int32_t flag, int32_t hint, void* mem,
                    void* init) {
  const int32_t l = realFamilyLevel(order);
  const int32_t status = gTable.real[l].init(spec, order, flag, hint, mem, init);
  if (status == kFftOk && spec && *spec) (*spec)->madeAtLevel = l + 1;
  return status;
}
int32_t fftRealForward(const double* src, double* dst, const FftRealSpec* spec, void* work) {
  return recordFamily(spec).forwardFor(orderOf(spec))(src, dst, spec, work);
}
int32_t fftRealInverse(const double* src, double* dst, const FftRealSpec* spec, void* work) {
  return recordFamily(spec).inverseFor(orderOf(spec))(src, dst, spec, work);
}
int32_t fftMulPackedSpectra(const double* a, const double* b, double* dst, int32_t n) {
  return gTable.mulPacked[level()](a, b, dst, n);
}
int32_t fftComplexMulAdd(const double* a, const double* b, double* acc, int32_t count) {
  return gTable.complexMulAdd[level()](a, b, acc, count);
}

}  // extern "C"
