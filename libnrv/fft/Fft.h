#pragma once
// The real-data FFT library: processor levels, real transforms of 2^order
// doubles in the packed spectrum layout, and spectrum products.
//
// Packed spectrum of n doubles: [X0, X(n/2), Re X1, Im X1, .., Re X(n/2-1),
// Im X(n/2-1)]; for n = 1 it is [X0].
// Forward: X_k = s_f * sum x_j e^(-2 pi i jk/n). Inverse: the Hermitian inverse
// DFT without 1/n, times s_i. Flags: 8 none; 1 forward 1/n; 2 inverse 1/n;
// 4 both 1/sqrt(n).
//
// Every entry point reads the process-wide level chosen by fftSelectCpuLevel
// and forwards to that level's implementation; the four real-transform
// entries take an order the level does not carry (with its sizes and record)
// from the nearest level below that does. A record built by fftRealInit keeps
// the level it was built for, and the transforms run that level's code on it
// even after a level change. None allocates unless noted.
// Results are FftStatus values (FftStatus.h), returned as int32_t for C callers.
#include <cstdint>

#include "FftRealSpec.h"
#include "FftStatus.h"

extern "C" {

/// Chooses the level from the processor features (call once at load). Returns
/// kFftOk, or kFftNotIntel when the vendor is not "GenuineIntel" (the level stands).
int32_t fftSelectCpuLevel(void);
/// The level the entry points use now, 0 to 6 (0 until fftSelectCpuLevel).
int32_t fftGetCpuLevel(void);
/// Feature word (bits 3 SSE3, 4 SSSE3, 5 MOVBE, 6 SSE4.1, 8 AVX, 9 AVX state,
/// 15 AVX2+FMA+BMI1+BMI2). kFftOk, or kFftNullPointer for a null output.
int32_t fftGetCpuFeatures(uint64_t* features);
/// Size in bytes of the largest data or unified cache, computed once.
/// kFftOk, kFftNullPointer (nothing cached), kFftNoCpuInfo or kFftNoCacheSize (size 0).
int32_t fftGetCacheSize(int32_t* bytes);
/// CPUID through the processor source (tests may replace it).
void fftCpuid(uint32_t leaf, uint32_t subLeaf, uint32_t* eax, uint32_t* ebx, uint32_t* ecx,
              uint32_t* edx);
int32_t fftOsSupportsAvx(void);
int32_t fftCheckCpuVendor(void);
uint32_t fftMaxCpuidLeaf(void);
/// Leaf-2 descriptor lookup in a (descriptor, bytes) table ended by descriptor 0;
/// -1 when nothing matches or leaf 2 needs more than one call.
int32_t fftCacheSizeFromDescriptors(const int32_t (*table)[2]);
/// Probe of the large-block memory routines: the leaf-2 size among the
/// descriptors of 512 KiB and more, -1 when none or not "GenuineIntel".
/// Executes CPUID on every call.
int64_t fftDescriptorCacheSize(void);
/// The built-in descriptor table (55 pairs and the closing pair).
const int32_t (*fftCacheDescriptorTable(void))[2];

/// 64-byte aligned block; null for bytes <= 0 or when the heap fails.
void* fftMalloc(int32_t bytes);
/// Returns a block of fftMalloc; null is ignored.
void fftFree(void* block);

/// Byte sizes of spec memory, init buffer and work buffer for an order.
/// Checks, in order: order outside 0..30 kFftBadOrder; null output
/// kFftNullPointer; bad flag kFftBadFlag; order above the level's highest (27
/// at levels 0 and 3, else 28) kFftBadOrder. Writes only on kFftOk.
int32_t fftRealGetSize(int32_t order, int32_t flag, int32_t hint, int32_t* specBytes,
                       int32_t* initBytes, int32_t* workBytes);
/// Builds the record at specMemory rounded up to 64 and writes its address.
/// The init buffer (orders >= 11) is scratch, free to release afterwards.
/// A failing call leaves the record not built and writes no address.
int32_t fftRealInit(FftRealSpec** spec, int32_t order, int32_t flag, int32_t hint,
                    void* specMemory, void* initBuffer);
/// n doubles of signal to n doubles of packed spectrum; src == dst allowed.
/// work may be null (then a work area is allocated inside the call when the
/// order needs one: not real-time safe). kFftNullPointer, kFftBadSpec,
/// kFftNoMemory or kFftOk.
int32_t fftRealForward(const double* src, double* dst, const FftRealSpec* spec, void* work);
/// n doubles of packed spectrum to n doubles of signal; as fftRealForward.
int32_t fftRealInverse(const double* src, double* dst, const FftRealSpec* spec, void* work);
/// dst = a x b in the packed layout (n doubles; odd n: DC then pairs).
/// dst may equal a or b. kFftNullPointer, kFftBadLength (n <= 0), else kFftOk.
int32_t fftMulPackedSpectra(const double* a, const double* b, double* dst, int32_t n);
/// acc[k] += a[k] * b[k] over count interleaved complex values.
/// kFftNullPointer, kFftBadLength (count <= 0) or kFftOk.
int32_t fftComplexMulAdd(const double* a, const double* b, double* acc, int32_t count);

}  // extern "C"
