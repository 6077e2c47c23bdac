// Entry points: one table of seven implementations per entry, filled once at
// load from level 0 upwards, indexed by the level on every call.
#include <atomic>

#include "Fft.h"
#include "FftTesting.h"

namespace nrv::fft {
namespace {

struct DispatchTable {
  RealTransformFn realForward[kLevelCount];
  RealTransformFn realInverse[kLevelCount];
  RealGetSizeFn realGetSize[kLevelCount];
  RealInitFn realInit[kLevelCount];
  MulPackedFn mulPacked[kLevelCount];
  MulAddFn complexMulAdd[kLevelCount];
};

DispatchTable buildTable() {
  DispatchTable t{};
  for (int32_t l = 0; l < kLevelCount; ++l) {
    const LevelApi& api = levelApi(l);
    // The four real-transform entries form one family: the sizes, the record
    // layout and the kernels must come from the same level, so a level that
    // does not carry its transforms yet takes all four from the level below.
    const bool ownReal = api.realForward && api.realInverse && api.realInit && api.realGetSize;
    t.realForward[l] = ownReal ? api.realForward : t.realForward[l - 1];
    t.realInverse[l] = ownReal ? api.realInverse : t.realInverse[l - 1];
    t.realInit[l] = ownReal ? api.realInit : t.realInit[l - 1];
    t.realGetSize[l] = ownReal ? api.realGetSize : t.realGetSize[l - 1];
    t.mulPacked[l] = api.mulPackedSpectra ? api.mulPackedSpectra : t.mulPacked[l - 1];
    t.complexMulAdd[l] = api.complexMulAdd ? api.complexMulAdd : t.complexMulAdd[l - 1];
  }
  return t;
}

// Filled before any other static initialiser of the program can call in.
__attribute__((init_priority(101))) const DispatchTable gTable = buildTable();

std::atomic<int32_t> gLevel{0};

inline int32_t level() { return gLevel.load(std::memory_order_relaxed); }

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
  return gTable.realGetSize[level()](order, flag, hint, s, i, w);
}
int32_t fftRealInit(FftRealSpec** spec, int32_t order, int32_t flag, int32_t hint, void* mem,
                    void* init) {
  return gTable.realInit[level()](spec, order, flag, hint, mem, init);
}
int32_t fftRealForward(const double* src, double* dst, const FftRealSpec* spec, void* work) {
  return gTable.realForward[level()](src, dst, spec, work);
}
int32_t fftRealInverse(const double* src, double* dst, const FftRealSpec* spec, void* work) {
  return gTable.realInverse[level()](src, dst, spec, work);
}
int32_t fftMulPackedSpectra(const double* a, const double* b, double* dst, int32_t n) {
  return gTable.mulPacked[level()](a, b, dst, n);
}
int32_t fftComplexMulAdd(const double* a, const double* b, double* acc, int32_t count) {
  return gTable.complexMulAdd[level()](a, b, acc, count);
}

}  // extern "C"
