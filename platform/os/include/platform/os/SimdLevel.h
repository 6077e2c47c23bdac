#pragma once

namespace platform::os {

/// The instruction-set forms of the DSP hot loops outside the FFT (which has
/// its own levels). Every loop has a generic form, the reference, and an
/// AVX2+FMA form compiled in a translation unit of its own with `-mavx2 -mfma`
/// (no BMI); the form is chosen at run time from the processor.
///
/// One probe and one override serve the whole process image: nrv, Wicker and
/// the plug-ins all ask here. Each plug-in module links its own copy, so the
/// override of one module never reaches another; the environment variable
/// reaches them all.
enum class SimdLevel { Generic = 0, Avx2Fma = 1 };

/// True when the processor and the operating system support AVX2 and FMA
/// (the operating system must save the YMM state). Probed once.
bool cpuSupportsAvx2Fma() noexcept;

/// The form the hot loops use now: the best the processor supports, unless a
/// lower one was forced. Any thread; lock-free (one relaxed atomic load).
SimdLevel simdLevel() noexcept;

/// Forces the hot loops to at most `level` (tests and benchmarks compare the
/// forms this way); a level the processor lacks falls back to the generic
/// form. At start-up LMX_SIMD_FORCE_GENERIC=1 (or, as before, the Wicker
/// spelling WICKER_DSP_FORCE_GENERIC=1) forces the generic form.
/// Not meant to be changed while audio is being processed.
void forceSimdLevel(SimdLevel level) noexcept;

/// Undoes forceSimdLevel: the start-up choice again.
void resetSimdLevel() noexcept;

/// The table of the form that runs now: `avx2` when the AVX2+FMA form runs
/// and the caller has one, else `generic`. The helper every kernel family
/// uses to pick its table, so none keeps a switch of its own.
template <class Table>
const Table& levelTable(const Table& generic, const Table* avx2) noexcept
{
    return (avx2 != nullptr && simdLevel() == SimdLevel::Avx2Fma) ? *avx2 : generic;
}

} // namespace platform::os
