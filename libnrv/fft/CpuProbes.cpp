// Processor probes and floating-point environment routines.
#include "FftCpuProbes.h"

#include <cstring>
#include <x86intrin.h>

#include "Fft.h"

namespace {

uint32_t leafReg(uint32_t leaf, int index) {
  uint32_t r[4];
  fftCpuid(leaf, 0, &r[0], &r[1], &r[2], &r[3]);
  return r[index];
}
int32_t edx1(int b) { return static_cast<int32_t>((leafReg(1, 3) >> b) & 1u); }
int32_t ecx1(int b) { return static_cast<int32_t>((leafReg(1, 2) >> b) & 1u); }

// The C run-time's abstract flags.
constexpr uint32_t kEmInexact = 0x1, kEmUnderflow = 0x2, kEmOverflow = 0x4, kEmZeroDivide = 0x8,
                   kEmInvalid = 0x10, kEmDenormal = 0x80000;
constexpr uint32_t kRcDown = 0x100, kRcUp = 0x200, kRcChop = 0x300;
constexpr uint32_t kPc24 = 0x20000, kPc53 = 0x10000;
constexpr uint32_t kIcAffine = 0x40000;

struct BitMap { uint16_t x87; uint32_t abstract; };
constexpr BitMap kExceptionBits[6] = {{0x01, kEmInvalid}, {0x02, kEmDenormal}, {0x04, kEmZeroDivide},
                                      {0x08, kEmOverflow}, {0x10, kEmUnderflow}, {0x20, kEmInexact}};

}  // namespace

extern "C" {

int32_t fftHasTsc(void) { return edx1(4); }
int32_t fftHasMmx(void) { return edx1(23); }
int32_t fftHasSse(void) { return edx1(25); }
int32_t fftHasSse2(void) { return edx1(26); }
int32_t fftHasSse3(void) { return ecx1(0); }
int32_t fftHasSsse3(void) { return ecx1(9); }
int32_t fftHasSse41(void) { return ecx1(19); }
int32_t fftHasSse42(void) { return ecx1(20); }
int32_t fftHasMovbe(void) { return ecx1(22); }

int32_t fftHasLongMode(void) {
  if (leafReg(0x80000000u, 0) < 0x80000001u) return 0;
  return static_cast<int32_t>((leafReg(0x80000001u, 3) >> 29) & 1u);
}

int32_t fftHasMultipleLogical(void) {
  return edx1(28) && ((leafReg(1, 1) >> 16) & 0xFF) > 1 ? 1 : 0;
}

int32_t fftCoresPerPackage(void) {
  if (fftMaxCpuidLeaf() < 4) return 1;
  return static_cast<int32_t>(leafReg(4, 0) >> 26) + 1;
}

void fftGetProcessorRecord(FftProcessorRecord* r) {
  if (!r) return;
  const uint32_t eax1 = leafReg(1, 0);
  r->family = static_cast<int32_t>((eax1 >> 8) & 0xF);
  r->stepping = static_cast<int32_t>(eax1 & 0xF);
  r->model = static_cast<int32_t>((eax1 >> 4) & 0xF);
  r->processorType = static_cast<int32_t>((eax1 >> 12) & 0x3);
  r->leaf1Edx = leafReg(1, 3);
  r->leaf2Eax = leafReg(2, 0);
  r->leaf2Edx = leafReg(2, 3);
  r->mmx = fftHasMmx();
  r->sse = fftHasSse();
  r->sse2 = fftHasSse2();
  r->multipleLogical = fftHasMultipleLogical();
  r->sse3 = fftHasSse3();
  r->longMode = fftHasLongMode();
  r->ssse3 = fftHasSsse3();
  r->coresPerPackage = fftCoresPerPackage();
  r->sse41 = fftHasSse41();
  r->sse42 = fftHasSse42();
  r->extendedFamily = static_cast<int32_t>((eax1 >> 20) & 0xFF);
  r->extendedModel = static_cast<int32_t>((eax1 >> 16) & 0xF);
  r->movbe = fftHasMovbe();
  r->avx = ecx1(28);
  r->osxsave = ecx1(27);
}

uint64_t fftReadTsc(void) { return __rdtsc(); }

uint32_t fftGetMxcsr(void) { return _mm_getcsr(); }
void fftSetMxcsr(uint32_t value) { _mm_setcsr(value); }
uint32_t fftResetMxcsr(void) {
  const uint32_t old = _mm_getcsr();
  _mm_setcsr(0x1F80);
  return old;
}
uint32_t fftSetMxcsrBits(uint32_t mask, uint32_t bits) {
  const uint32_t old = _mm_getcsr();
  _mm_setcsr((old & ~mask) | (bits & mask));
  return old;
}
void fftSetMxcsrRounding(uint32_t mode) {
  const uint32_t old = _mm_getcsr();
  const uint32_t want = (old & ~0x6000u) | ((mode & 3u) << 13);
  if (want != old) _mm_setcsr(want);
}

uint16_t fftGetX87Control(void) {
  uint16_t w = 0;
  __asm__ volatile("fnstcw %0" : "=m"(w));
  return w;
}
void fftSetX87Control(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
uint16_t fftSetX87ControlBits(uint16_t mask, uint16_t bits) {
  const uint16_t old = fftGetX87Control();
  fftSetX87Control(static_cast<uint16_t>((old & ~mask) | (bits & mask)));
  return old;
}
uint16_t fftUpdateX87ControlBits(uint16_t mask, uint16_t bits) {
  const uint16_t old = fftGetX87Control();
  const uint16_t want = static_cast<uint16_t>((old & ~mask) | (bits & mask));
  if (want != old) fftSetX87Control(want);
  return old;
}
uint16_t fftGetX87Status(void) {
  uint16_t w = 0;
  __asm__ volatile("fnstsw %0" : "=m"(w));
  return w;
}
uint16_t fftGetX87StatusAndClear(void) {
  const uint16_t w = fftGetX87Status();
  __asm__ volatile("fnclex");
  return w;
}

uint32_t fftX87ControlToAbstract(uint16_t c) {
  uint32_t a = 0;
  for (const BitMap& m : kExceptionBits)
    if (c & m.x87) a |= m.abstract;
  switch ((c >> 10) & 3) {
    case 1: a |= kRcDown; break;
    case 2: a |= kRcUp; break;
    case 3: a |= kRcChop; break;
    default: break;
  }
  switch ((c >> 8) & 3) {
    case 0: a |= kPc24; break;
    case 2: a |= kPc53; break;
    default: break;  // 64-bit precision is the zero value
  }
  if (c & 0x1000) a |= kIcAffine;
  return a;
}

uint16_t fftAbstractToX87Control(uint32_t a) {
  uint16_t c = 0;
  for (const BitMap& m : kExceptionBits)
    if (a & m.abstract) c |= m.x87;
  switch (a & 0x300) {
    case kRcDown: c |= 1 << 10; break;
    case kRcUp: c |= 2 << 10; break;
    case kRcChop: c |= 3 << 10; break;
    default: break;
  }
  switch (a & 0x30000) {
    case kPc24: break;
    case kPc53: c |= 2 << 8; break;
    default: c |= 3 << 8; break;
  }
  if (a & kIcAffine) c |= 0x1000;
  return c;
}

uint32_t fftX87StatusToAbstract(uint16_t s) {
  uint32_t a = 0;
  for (const BitMap& m : kExceptionBits)
    if (s & m.x87) a |= m.abstract;
  return a;
}

int32_t fftIsNan(double x) { return x != x ? 1 : 0; }
int32_t fftIsFinite(double x) { return (x - x) == 0.0 ? 1 : 0; }

int32_t fftSupportsDenormalsAreZero(void) {
  alignas(16) unsigned char area[512];
  std::memset(area, 0, sizeof area);
  __asm__ volatile("fxsave %0" : "=m"(area));
  uint32_t mask = 0;
  std::memcpy(&mask, area + 28, 4);
  return (mask >> 6) & 1u;
}

}  // extern "C"
