/*
 * Copies, adds, clears, crossfades and measures audio held in strided streams. The per-stream
 * functions do the sample work, and the collection functions pair streams by index and call them.
 * Sources are wrapped in SourceView, which turns missing memory and samples past the end into
 * zeros, while Writable bounds what goes into a destination. Early tests use GetConstSamples
 * because GetSamples clears a stream's silent flag.
 */
#include "Wicker/Audio/DSP/AudioStreamOperations.h"

#include "Wicker/Audio/DSP/SimdLevel.h"

#include <cmath>
#include <cstring>

namespace Wicker::Audio::DSP {

namespace {

// Has static storage, so a view of any lifetime may point at it.
constexpr float kZero = 0.0f;

// A source as the operations read it: missing samples read as zeros of
// stride 0; samples at and beyond the length read as 0.
struct SourceView {
  const float* samples;
  std::int32_t stride;
  std::int32_t length;

  // A missing channel: silence.
  SourceView() : samples(&kZero), stride(0), length(0) {}
  explicit SourceView(const IAudioStream& s)
      : samples(s.GetConstSamples()), stride(s.GetStride()), length(s.GetLength()) {
    // Null memory becomes a stride-0 view of kZero, so At and Covered need no null test of their
    // own.
    if (samples == nullptr) {
      samples = &kZero;
      stride = 0;
    }
  }
  // Stride 0 is tested first, so a constant source yields its value for any k, even past its
  // length. Otherwise k must not be negative, as only the upper end is checked. The index is
  // widened before the multiplication so that k * stride cannot overflow 32 bits.
  float At(std::int32_t k) const {
    if (stride == 0)
      return samples[0];
    return k < length ? samples[static_cast<std::int64_t>(k) * stride] : 0.0f;
  }
  // How many leading samples of count lie inside the source's memory.
  std::int32_t Covered(std::int32_t count) const {
    if (stride == 0)
      return count;
    return count < length ? count : (length > 0 ? length : 0);
  }
};

// How many samples of count may be written to a destination.
std::int32_t Writable(std::int32_t count, std::int32_t length) {
  // A count of 512 with a length of 300 gives 300; a negative count or length gives 0, so the
  // result can be cast to size_t for a byte size.
  if (count < 0)
    return 0;
  return count < length ? count : (length > 0 ? length : 0);
}

// Collections of either kind, read item by item.
template <class TStreams> const IAudioStream& ItemOf(TStreams& streams, int i) { return streams.GetItem(i); }

template <class TStreams> void CopyStreamsImpl(TStreams& source, AudioStreams& destination, std::int32_t count) {
  const int s = source.GetCount();
  const int d = destination.GetCount();
  const int m = s < d ? s : d;
  for (int i = 0; i < m; ++i)
    CopyStream(ItemOf(source, i), destination.GetItem(i), count);
  // With 1 source and 2 destinations, item 1 is cleared here instead of keeping its old audio.
  for (int i = m; i < d; ++i)
    ClearStream(destination.GetItem(i), count);
}

template <class TStreams>
void CopyStreamsRepeatLastImpl(TStreams& source, AudioStreams& destination, std::int32_t count) {
  const int s = source.GetCount();
  const int d = destination.GetCount();
  const int m = s < d ? s : d;
  // The second loop reads item m - 1, so m must be at least 1. Without a source the destinations
  // stay as they are, whereas CopyStreamsImpl clears them.
  if (m < 1)
    return;
  for (int i = 0; i < m; ++i)
    CopyStream(ItemOf(source, i), destination.GetItem(i), count);
  // This loop runs only when the source is the shorter side, which makes m - 1 its last item.
  for (int i = m; i < d; ++i)
    CopyStream(ItemOf(source, m - 1), destination.GetItem(i), count);
}

template <class TStreams> void AddStreamsImpl(TStreams& source, AudioStreams& destination, std::int32_t count) {
  const int s = source.GetCount();
  const int d = destination.GetCount();
  const int m = s < d ? s : d;
  if (count < 1 || m < 1)
    return;
  for (int i = 0; i < m; ++i)
    AddStream(ItemOf(source, i), destination.GetItem(i), count);
  // With 1 source and 3 destinations, source item 0 is added to all three.
  for (int i = m; i < d; ++i)
    AddStream(ItemOf(source, m - 1), destination.GetItem(i), count);
}

template <class TStreams> bool IsBelowThresholdImpl(TStreams& streams, float threshold) {
  const int n = streams.GetCount();
  for (int i = 0; i < n; ++i) {
    const IAudioStream& s = ItemOf(streams, i);
    if (s.IsSilent())
      continue;
    const float* p = s.GetConstSamples();
    const std::int32_t length = s.GetLength();
    if (p == nullptr)
      continue;
    if (s.GetStride() == 0) {
      // At threshold 0.5 a constant 0.5 fails this strict test, while a strided sample of 0.5
      // passes the one below.
      if (length < 1 || std::fabs(p[0]) < threshold)
        continue;
      return false;
    }
    const std::int64_t stride = s.GetStride();
    for (std::int32_t k = 0; k < length; ++k)
      if (std::fabs(p[k * stride]) > threshold)
        return false;
  }
  return true;
}

template <class TStreams> std::int32_t GetSignificantLengthImpl(TStreams& streams, float threshold) {
  std::int32_t result = 0;
  const int n = streams.GetCount();
  for (int i = 0; i < n; ++i) {
    const IAudioStream& s = ItemOf(streams, i);
    const std::int32_t length = s.GetLength();
    const float* p = s.GetConstSamples();
    if (s.IsSilent() || length <= 0 || p == nullptr)
      continue;
    std::int32_t value = 0;
    if (s.GetStride() == 0) {
      value = std::fabs(p[0]) >= threshold ? length : 0;
    } else {
      const std::int64_t stride = s.GetStride();
      // Scans from the end so that the first hit is the last significant sample. For 0, 0.5, 0.2,
      // 0 and threshold 0.1 it stops at k = 2 and gives 3.
      for (std::int32_t k = length - 1; k >= 0; --k)
        if (std::fabs(p[k * stride]) > threshold) {
          value = k + 1;
          break;
        }
    }
    if (value > result)
      result = value;
  }
  return result;
}

} // namespace

void CopyStream(const IAudioStream& source, IAudioStream& destination, std::int32_t count) {
  if (&source == &destination)
    return;
  if (source.GetConstSamples() == destination.GetConstSamples() && source.GetStride() == destination.GetStride())
    return;
  // SetSilent acts on the whole stream, so count must equal the destination's length; with a
  // smaller count it would wipe samples the caller did not ask to change.
  if (count <= source.GetLength() && count == destination.GetLength() && source.IsSilent()) {
    destination.SetSilent(true);
    return;
  }
  const SourceView src(source);
  // From here on the destination no longer counts as silent, even if only zeros are written.
  float* d = destination.GetSamples();
  const std::int32_t dStride = destination.GetStride();
  if (d == nullptr || (d == src.samples && dStride == src.stride))
    return;
  if (dStride == 0) {
    if (count >= 1)
      d[0] = src.At(0);
    return;
  }
  const std::int32_t n = Writable(count, destination.GetLength());
  if (dStride == 1 && src.stride == 1) {
    const std::int32_t covered = src.Covered(n);
    // memmove, since source and destination may be overlapping parts of one buffer. With n = 512
    // and a source of 300 samples, 300 are moved and the remaining 212 zeroed.
    std::memmove(d, src.samples, sizeof(float) * static_cast<std::size_t>(covered));
    if (n > covered)
      std::memset(d + covered, 0, sizeof(float) * static_cast<std::size_t>(n - covered));
    return;
  }
  for (std::int32_t k = 0; k < n; ++k)
    d[static_cast<std::int64_t>(k) * dStride] = src.At(k);
}

void AddStream(const IAudioStream& source, IAudioStream& destination, std::int32_t count) {
  // Returning before GetSamples leaves the destination's silent flag as it was.
  if (source.IsSilent() || count < 1)
    return;
  if (source.GetConstSamples() == nullptr || destination.GetConstSamples() == nullptr)
    return;
  const SourceView src(source);
  float* d = destination.GetSamples();
  const std::int32_t dStride = destination.GetStride();
  if (dStride == 0) {
    d[0] += src.At(0);
    return;
  }
  const std::int32_t n = Writable(count, destination.GetLength());
  if (dStride == 1 && src.stride == 1) {
    // Samples past the source's end would add 0, so the run stops at the covered part and, unlike
    // in CopyStream, no tail is written.
    detail::AddSamples(src.samples, d, src.Covered(n));
    return;
  }
  for (std::int32_t k = 0; k < n; ++k)
    d[static_cast<std::int64_t>(k) * dStride] += src.At(k);
}

void ClearStream(IAudioStream& stream, std::int32_t count) {
  // Only an exact match may use the flag, which covers the whole stream. A larger count goes on to
  // the loop below, where Writable limits it.
  if (count == stream.GetLength()) {
    stream.SetSilent(true);
    return;
  }
  if (stream.GetConstSamples() == nullptr)
    return;
  float* p = stream.GetSamples();
  const std::int32_t stride = stream.GetStride();
  if (stride == 0) {
    if (count >= 1)
      p[0] = 0.0f;
    return;
  }
  const std::int32_t n = Writable(count, stream.GetLength());
  for (std::int32_t k = 0; k < n; ++k)
    p[static_cast<std::int64_t>(k) * stride] = 0.0f;
}

void SilenceStream(IAudioStream& stream) {
  if (stream.GetConstSamples() != nullptr) {
    float* p = stream.GetSamples();
    const std::int32_t stride = stream.GetStride();
    const std::int32_t length = stream.GetLength();
    if (stride == 0)
      p[0] = 0.0f;
    else if (stride == 1 && length > 0)
      std::memset(p, 0, sizeof(float) * static_cast<std::size_t>(length));
    else
      for (std::int32_t k = 0; k < length; ++k)
        p[static_cast<std::int64_t>(k) * stride] = 0.0f;
  }
  // Must come last, because GetSamples above has cleared the flag.
  stream.SetSilent(true);
}

void SilenceStreams(AudioStreams& streams) {
  const int n = streams.GetCount();
  for (int i = 0; i < n; ++i)
    SilenceStream(streams.GetItem(i));
}

void CopyStreams(AudioStreams& source, AudioStreams& destination, std::int32_t count) {
  CopyStreamsImpl(source, destination, count);
}
void CopyStreamsRepeatLast(AudioStreams& source, AudioStreams& destination, std::int32_t count) {
  CopyStreamsRepeatLastImpl(source, destination, count);
}
void AddStreams(AudioStreams& source, AudioStreams& destination, std::int32_t count) {
  AddStreamsImpl(source, destination, count);
}

bool CrossfadeStreams(AudioStreams& from, AudioStreams& to, AudioStreams& output, std::int32_t count,
                      float& position, float step, std::int32_t limit) {
  int channels = output.GetCount();
  if (limit >= 0 && limit < channels)
    channels = limit;
  float p = position;
  bool processed = false;
  for (int i = 0; i < channels; ++i) {
    const SourceView a = i < from.GetCount() ? SourceView(from.GetItem(i)) : SourceView();
    const SourceView b = i < to.GetCount() ? SourceView(to.GetItem(i)) : SourceView();
    IAudioStream& out = output.GetItem(i);
    p = position; // every channel follows the same curve
    processed = true;
    float* o = out.GetConstSamples() != nullptr ? out.GetSamples() : nullptr;
    const std::int32_t stride = out.GetStride();
    const std::int32_t n =
        o == nullptr ? 0 : (stride == 0 ? (count >= 1 ? 1 : 0) : Writable(count, out.GetLength()));
    // With position 0, step 0.25 and count 4 the weights are 0, 0.25, 0.5 and 0.75. The position
    // then ends at 1 and the function returns false, the fade being complete.
    for (std::int32_t k = 0; k < n; ++k) {
      // Both inputs are read at k before the output is written at k, so a channel can be faded in
      // place over one of its own inputs if start and stride match.
      const float x = a.At(k);
      float y = x + p * (b.At(k) - x);
      // Zero and denormal outputs become +0.0: no denormal leaves the fade.
      std::uint32_t bits;
      // Copying the bytes reads the bit pattern without breaking the aliasing rules. The mask
      // selects the exponent bits, which are all clear for both zeros and for denormals.
      std::memcpy(&bits, &y, sizeof bits);
      if ((bits & 0x7f800000u) == 0)
        y = 0.0f;
      o[static_cast<std::int64_t>(k) * stride] = y;
      // A NaN q fails q < 1 and so becomes 1, which ends the fade instead of spreading the NaN.
      const float q = p + step;
      p = q < 1.0f ? q : 1.0f;
      p = p > 0.0f ? p : 0.0f;
    }
    // A stride-0 output (or one without memory) stores fewer values, but the
    // curve still advances over the whole count: every channel ends alike.
    for (std::int32_t k = n; k < count; ++k) {
      // Must step exactly as the loop above does, or the final position would depend on the last
      // channel's stride or memory.
      const float q = p + step;
      p = q < 1.0f ? q : 1.0f;
      p = p > 0.0f ? p : 0.0f;
    }
  }
  // With no channel processed the caller's position stays put, and the result describes the
  // position passed in.
  if (processed)
    position = p;
  // p == p rejects a NaN position, which can still be present when count is below 1 and no step
  // has replaced it.
  return p == p && p != 0.0f && p != 1.0f;
}

bool IsBelowThreshold(AudioStreams& streams, float threshold) { return IsBelowThresholdImpl(streams, threshold); }

bool AreStreamsEqual(const IAudioStream& a, const IAudioStream& b, std::int64_t count) {
  const std::int64_t la = a.GetLength();
  const std::int64_t lb = b.GetLength();
  if (count < 0)
    count = la > lb ? la : lb;
  // With count 100, lengths 150 and 100 give false before a sample is read, while 150 and 120 go
  // on to the comparison.
  if ((la > count) != (lb > count))
    return false;
  if (la < count)
    count = la;
  if (lb < count)
    count = lb;
  const float* pa = a.GetConstSamples();
  const float* pb = b.GetConstSamples();
  if (pa == pb && a.GetStride() == b.GetStride())
    return true;
  if (pa == nullptr || pb == nullptr || count <= 0)
    return true;
  const std::int64_t sa = a.GetStride();
  const std::int64_t sb = b.GetStride();
  // A stride of 0 keeps the index at 0, so a constant stream is compared by its one value at every
  // k.
  for (std::int64_t k = 0; k < count; ++k) {
    const float x = pa[k * sa];
    const float y = pb[k * sb];
    // x != y also holds when either value is NaN; isunordered takes those cases out, so a NaN on
    // one side alone is no difference either.
    if (x != y && !std::isunordered(x, y))
      return false;
  }
  return true;
}

std::int32_t GetSignificantLength(AudioStreams& streams, float threshold) {
  return GetSignificantLengthImpl(streams, threshold);
}

namespace detail {

void AddSamplesGeneric(const float* source, float* destination, std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k)
    destination[k] += source[k];
}

void AddSamples(const float* source, float* destination, std::int32_t count) {
  if (count <= 0)
    return;
  // The AVX2 form may run only where the processor has those instructions, so every other level
  // takes the plain loop.
  if (GetSimdLevel() == SimdLevel::Avx2Fma)
    avx2::AddSamples(source, destination, count);
  else
    AddSamplesGeneric(source, destination, count);
}

} // namespace detail

} // namespace Wicker::Audio::DSP
