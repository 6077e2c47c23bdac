#pragma once

namespace Wicker::Audio::DSP {

/// The instruction-set forms of the DSP hot loops. Every loop has a generic
/// form (the reference) and an AVX2+FMA form compiled in a translation unit
/// of its own; the form is chosen at run time from the processor.
enum class SimdLevel { Generic = 0, Avx2Fma = 1 };

/// Wicker's spellings of the process image's one probe and override
/// (platform/os/SimdLevel.h); nrv and the plug-ins ask the same pair.

/// True when the processor and the operating system support AVX2 and FMA.
bool CpuSupportsAvx2Fma();

/// The form the hot loops use now: the best the processor supports, unless a
/// lower one was forced. Any thread; lock-free (one relaxed atomic load).
SimdLevel GetSimdLevel();

/// Forces the hot loops to at most level (tests compare the forms this way);
/// a level the processor lacks falls back to the generic form. Also settable
/// at start-up with the environment variable WICKER_DSP_FORCE_GENERIC=1.
/// Not meant to be changed while audio is being processed.
void ForceSimdLevel(SimdLevel level);

/// Undoes ForceSimdLevel: the start-up choice again (the best supported
/// form, or the generic one when the environment forces it).
void ResetSimdLevel();

} // namespace Wicker::Audio::DSP
