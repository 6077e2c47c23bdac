#pragma once

#include "Wicker/Audio/DSP/IAudioStream.h"
#include "Wicker/Containers/IConstVector.h"

#include <cstdint>

namespace Wicker::Audio::DSP {

/// Free functions that move audio between streams and collections and measure
/// it. All work through IAudioStream only: sources are read with
/// GetConstSamples, destinations written with GetSamples (which clears their
/// silent flag). A destination of stride 0 has only its single value
/// written. Audio thread: no allocation, no lock, nothing reported.
///
/// Bounds: the count is the number of samples to process; samples of a
/// source beyond its length read as 0, and nothing is written beyond a
/// destination's length, so a count larger than a stream never touches
/// memory outside it. Collections are taken in their writable form, the
/// one filters receive (every stream collection here implements both).

using AudioStreams = Containers::IVector<IAudioStream>;

/// Copies count samples. A silent source over a whole destination only sets
/// the destination's silent flag; the same object or the same memory with the
/// same stride does nothing.
void CopyStream(const IAudioStream& source, IAudioStream& destination, std::int32_t count);
/// destination[k] += source[k]; nothing for a silent source or count < 1.
void AddStream(const IAudioStream& source, IAudioStream& destination, std::int32_t count);
/// count equal to the length: SetSilent(true); else zeroes the first count samples.
void ClearStream(IAudioStream& stream, std::int32_t count);
/// Zeroes every sample, then SetSilent(true).
void SilenceStream(IAudioStream& stream);
void SilenceStreams(AudioStreams& streams);

/// Item i from source item i below the smaller count; further destination
/// items are cleared (ClearStream with count).
void CopyStreams(AudioStreams& source, AudioStreams& destination, std::int32_t count);
/// As CopyStreams, but further destination items copy the last source item
/// (a mono source fills every channel); nothing when either side is empty.
void CopyStreamsRepeatLast(AudioStreams& source, AudioStreams& destination, std::int32_t count);
/// As CopyStreamsRepeatLast with AddStream.
void AddStreams(AudioStreams& source, AudioStreams& destination, std::int32_t count);

/// Linear crossfade out = a + p * (b - a) per sample, p starting at position
/// for every channel and then moving by step, clamped to [0, 1] (the first
/// sample uses position unclamped). Missing input channels are silence;
/// outputs that are zero or denormal are stored as +0.0. limit >= 0 caps the
/// channels processed. position receives the final p. True while the fade is
/// under way (p neither 0 nor 1; a NaN gives false).
bool CrossfadeStreams(AudioStreams& from, AudioStreams& to, AudioStreams& output, std::int32_t count,
                      float& position, float step, std::int32_t limit);

/// True when every stream is silent or none of its samples has a magnitude
/// above threshold (a stride-0 stream: its value strictly below it). True for
/// an empty collection.
bool IsBelowThreshold(AudioStreams& streams, float threshold);

/// Pairwise equality of count samples (negative: the larger length); false
/// when exactly one length exceeds count; a NaN pair counts as equal.
bool AreStreamsEqual(const IAudioStream& a, const IAudioStream& b, std::int64_t count);

/// The largest, over the streams, of 1 + the index of the last sample whose
/// magnitude is above threshold (0 when none); a stride-0 stream counts whole
/// when its value reaches the threshold.
std::int32_t GetSignificantLength(AudioStreams& streams, float threshold);

namespace detail {
/// destination[k] += source[k] for contiguous runs, in the chosen form.
void AddSamples(const float* source, float* destination, std::int32_t count);
void AddSamplesGeneric(const float* source, float* destination, std::int32_t count);
namespace avx2 {
/// The AVX2+FMA form (levels/StreamKernelsAvx2.cpp, its own level namespace).
void AddSamples(const float* source, float* destination, std::int32_t count);
} // namespace avx2
} // namespace detail

} // namespace Wicker::Audio::DSP
