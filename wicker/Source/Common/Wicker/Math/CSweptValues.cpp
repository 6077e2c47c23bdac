/*
 * Keeps timed numbers in a ring whose size is a power of two, so a running sample number becomes a
 * slot by a bit mask, even when it is negative. AddPoint writes the newest slot and refreshes the
 * average sample rate; Evaluate uses that rate to guess where a past time lies, lets
 * FindSweptSample correct the guess and interpolates. SetCapacity has to run before the first
 * AddPoint. Restored fields pass a consistency check first, because the lookups index without
 * bounds checks.
 */
#include "Wicker/Math/CSweptValues.h"

#include <cmath>

#include "Wicker/Math/FunctionStorage.h"

namespace Wicker::Math {

int CSweptValues::RoundCapacity(int n) {
  if (n >= 2 && (n & (n - 1)) == 0)
    return n < kMaxCapacity ? n : kMaxCapacity;
  int bits = 0;
  // Counts significant bits: 3 has two and gives 4, 1000 has ten and gives 1024.
  for (unsigned v = n < 0 ? 0u : static_cast<unsigned>(n); v != 0; v >>= 1)
    ++bits;
  if (bits >= 16)
    return kMaxCapacity;
  return 1 << bits;
}

void CSweptValues::SetCapacity(int n) {
  const auto size = static_cast<std::size_t>(RoundCapacity(n));
  mValues.assign(size, 0.0);
  // The times keep what they held (they are read only for valid samples).
  mTimes.resize(size, 0.0);
  // The old rate may stay: it is read only with two or more samples, and by then AddPoint has
  // recomputed it.
  mPointsCount = 0;
  mMask = static_cast<std::int32_t>(size) - 1;
  mCurrentIndex = -1;
}

bool CSweptValues::AddPoint(double time, double value) {
  if (mTimes.empty())
    return false;
  // Written as a negated "later than" so that a NaN time is refused along with equal and earlier
  // ones.
  if (mCurrentIndex != -1 && !(time > mTimes[Slot(mCurrentIndex)]))
    return false;
  // From -1 this gives slot 0; after the last slot it wraps to 0 and overwrites the oldest sample.
  mCurrentIndex = (mCurrentIndex + 1) & mMask;
  const auto capacity = static_cast<std::int32_t>(mTimes.size());
  mPointsCount = mPointsCount + 1 < capacity ? mPointsCount + 1 : capacity;
  mTimes[Slot(mCurrentIndex)] = time;
  mValues[Slot(mCurrentIndex)] = value;
  // count samples span count - 1 intervals. The oldest running index may be negative: with
  // capacity 4, newest 1 and count 4 it is -2, which the mask maps to slot 2.
  if (mPointsCount > 1)
    mPointsPerSecond = (mPointsCount - 1) / (time - mTimes[Slot(static_cast<std::int64_t>(mCurrentIndex) - mPointsCount + 1)]);
  return true;
}

namespace detail {

std::int64_t FindSweptSample(const std::vector<double>& times, std::int32_t mask, std::int32_t newest,
                             std::int32_t count, double pointsPerSecond, double x, double t) {
  const std::int64_t n = newest;
  const std::int64_t oldest = n - count + 1;
  auto time = [&](std::int64_t i) { return times[static_cast<std::size_t>(i & mask)]; };
  // The estimate only shortens the search; a rate that would put it outside
  // the record (or is NaN) starts from the oldest sample.
  const double estimate = x * pointsPerSecond + 0.5;
  std::int64_t i = oldest;
  // Testing the range before the cast matters, since converting an out-of-range double to an
  // integer is undefined. With x = -0.25 at 10 samples per second the estimate is -2, so the
  // search starts two samples before the newest.
  if (estimate > static_cast<double>(oldest - n) && estimate < 1.0)
    i = n + static_cast<std::int64_t>(estimate);
  if (i < oldest)
    i = oldest;
  // Unevenly spaced samples make the guess miss either way. This loop may stop one sample late;
  // the next one steps back to a sample not after t, or to oldest - 1.
  while (i < n - 1 && t > time(i))
    ++i;
  while (i >= oldest && t < time(i))
    --i;
  return i;
}

bool IsSweptRingConsistent(std::size_t values, std::size_t times, std::int32_t mask, std::int32_t current,
                           std::int32_t count, double pointsPerSecond) {
  // A ring never sized (capacity 0, nothing recorded) is a state of its own.
  if (values == 0 && times == 0 && count == 0 && (current == -1 || current == 0))
    return std::isfinite(pointsPerSecond);
  // Widened to 64 bits first, so the largest stored mask cannot overflow when 1 is added.
  const std::int64_t capacity = static_cast<std::int64_t>(mask) + 1;
  if (values != times || static_cast<std::int64_t>(values) != capacity)
    return false;
  if (capacity < 2 || (capacity & (capacity - 1)) != 0)
    return false;
  if (current < -1 || current >= capacity || count < 0 || count > capacity)
    return false;
  // A sized ring without samples may have index -1, but a recorded sample needs a real slot.
  if (count > 0 && current < 0)
    return false;
  return std::isfinite(pointsPerSecond) && pointsPerSecond >= 0.0;
}

} // namespace detail

double CSweptValues::Evaluate(double x) const {
  if (mPointsCount == 0)
    return mDefaultValue;
  if (x >= 0.0)
    return mValues[Slot(mCurrentIndex)];
  if (mPointsCount == 1)
    return mDefaultValue;
  const double t = mTimes[Slot(mCurrentIndex)] + x;
  const std::int64_t i = detail::FindSweptSample(mTimes, mMask, mCurrentIndex, mPointsCount, mPointsPerSecond, x, t);
  // One below the oldest index is the search's answer for a time before the record.
  if (i < static_cast<std::int64_t>(mCurrentIndex) - mPointsCount + 1)
    return mDefaultValue;
  const double t0 = mTimes[Slot(i)];
  const double v0 = mValues[Slot(i)];
  // Samples (1.0, 10) and (2.0, 20) read at x = -0.25 give t = 1.75 and 10 + 0.75 * 10 = 17.5.
  return v0 + (t - t0) / (mTimes[Slot(i + 1)] - t0) * (mValues[Slot(i + 1)] - v0);
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteInt("version", 1);
  // The call stands before "&& ok", so later fields are still written after one fails.
  ok = stream->WriteObject("values", CDoubleListWriter(mValues, "value")) && ok;
  ok = stream->WriteObject("times", CDoubleListWriter(mTimes, "time")) && ok;
  ok = stream->WriteInt("currentIndex", mCurrentIndex) && ok;
  ok = stream->WriteInt("mask", mMask) && ok;
  ok = stream->WriteInt("pointsCount", mPointsCount) && ok;
  ok = stream->WriteDouble("duration", mDuration) && ok;
  ok = stream->WriteDouble("pointsPerSecond", mPointsPerSecond) && ok;
  ok = stream->WriteDouble("defaultValue", mDefaultValue) && ok;
  return ok;
}

namespace {
template <class T> bool ReadOr(const Serialization::IReadDataStream& stream, bool (Serialization::IReadDataStream::*read)(const char*, T&) const,
                              const char* name, T& field) {
  if ((stream.*read)(name, field))
    return true;
  // A partial stream leaves an absent field as it was; a complete one resets it to 0. Both report
  // false.
  if (!stream.IsPartial())
    field = T(0);
  return false;
}
} // namespace

bool CSweptValues::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  using R = Serialization::IReadDataStream;
  std::int32_t version = 0;
  bool ok = stream->ReadInt("version", version);
  CDoubleListReader values(mValues, "value");
  ok = stream->ReadObject("values", values) && ok;
  CDoubleListReader times(mTimes, "time");
  ok = stream->ReadObject("times", times) && ok;
  ok = ReadOr<std::int32_t>(*stream, &R::ReadInt, "currentIndex", mCurrentIndex) && ok;
  ok = ReadOr<std::int32_t>(*stream, &R::ReadInt, "mask", mMask) && ok;
  ok = ReadOr<std::int32_t>(*stream, &R::ReadInt, "pointsCount", mPointsCount) && ok;
  ok = ReadOr<double>(*stream, &R::ReadDouble, "duration", mDuration) && ok;
  ok = ReadOr<double>(*stream, &R::ReadDouble, "pointsPerSecond", mPointsPerSecond) && ok;
  ok = ReadOr<double>(*stream, &R::ReadDouble, "defaultValue", mDefaultValue) && ok;
  // Checked only after all fields are read, because a partial stream mixes new values with old
  // ones and only the combination can be judged.
  if (!detail::IsSweptRingConsistent(mValues.size(), mTimes.size(), mMask, mCurrentIndex, mPointsCount,
                                     mPointsPerSecond)) {
    mValues.clear();
    mTimes.clear();
    // With no slots AddPoint refuses samples until SetCapacity sets the index back to -1. The
    // duration is kept.
    mCurrentIndex = 0;
    mMask = 0;
    mPointsCount = 0;
    mPointsPerSecond = 0.0;
    mDefaultValue = 0.0;
    return stream->IsPartial();
  }
  return ok || stream->IsPartial();
}

} // namespace Wicker::Math
