/*
 * Keeps the most recent curves with their times in a ring and evaluates between them: x is a time
 * offset back from the newest curve, y the argument handed to the curves. The curve and time lists
 * run in parallel, with mCurrentIndex at the newest slot and mPointsCount telling how many slots
 * behind it are filled. SetCapacity has to come before AddPoint, which refuses points while there
 * are no slots. Reading restores the whole ring and empties it when its parts do not fit together.
 */
#include "Wicker/Math/CSweptCurvesFunction.h"

#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/CSweptValues.h"
#include "Wicker/Math/FunctionStorage.h"

namespace Wicker::Math {

// Slots are cloned one by one, so the copy owns its own curves; empty slots stay null and keep
// their place.
CSweptCurveSlots::CSweptCurveSlots(const CSweptCurveSlots& other) : curves(other.curves.size(), nullptr) {
  for (std::size_t i = 0; i < curves.size(); ++i)
    if (other.curves[i] != nullptr)
      curves[i] = other.curves[i]->Clone();
}

// The number of slots stays the same. Setting each to null lets a later Clear or delete pass over
// it without freeing a curve twice.
void CSweptCurveSlots::Clear() {
  for (IFunction*& curve : curves) {
    delete curve;
    curve = nullptr;
  }
}

CSweptCurvesFunction::CSweptCurvesFunction() { ResetDefault(); }

void CSweptCurvesFunction::ResetDefault() { mDefault.Set(new CConstantFunction(0.0), true); }

// The curves must be deleted before their list is emptied, as the list holds plain pointers.
// SetCapacity and Empty set the ring counters themselves afterwards.
void CSweptCurvesFunction::Clear() {
  mValues.Clear();
  mValues.curves.clear();
  mTimes.clear();
}

void CSweptCurvesFunction::SetCapacity(int n) {
  Clear();
  const auto size = static_cast<std::size_t>(CSweptValues::RoundCapacity(n));
  mValues.curves.assign(size, nullptr);
  mTimes.assign(size, 0.0);
  mPointsCount = 0;
  // The mask wraps an index only for a power of two: with 8 slots it is 7, and (7 + 1) & 7 gives
  // 0. Starting at -1 puts the first point in slot 0.
  mMask = static_cast<std::int32_t>(size) - 1;
  mCurrentIndex = -1;
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction* function) {
  if (function != nullptr)
    mDefault.Set(function->Clone(), true);
}

bool CSweptCurvesFunction::AddPoint(double time, const IFunction& curve) {
  if (mTimes.empty())
    return false;
  // Times must strictly rise, or the divisions by time differences here and in Evaluate could meet
  // zero. The negated test also refuses NaN after the first point.
  if (mCurrentIndex != -1 && !(time > mTimes[Slot(mCurrentIndex)]))
    return false;
  // Cloned before anything changes, so the ring is untouched if this throws, and the argument may
  // even be the curve that is deleted below.
  IFunction* copy = curve.Clone();
  mCurrentIndex = (mCurrentIndex + 1) & mMask;
  const auto capacity = static_cast<std::int32_t>(mTimes.size());
  // The count stops at the capacity: with 4 slots it runs 1, 2, 3, 4, 4, and from then on each new
  // point replaces the oldest.
  mPointsCount = mPointsCount + 1 < capacity ? mPointsCount + 1 : capacity;
  mTimes[Slot(mCurrentIndex)] = time;
  IFunction*& slot = mValues.curves[Slot(mCurrentIndex)];
  delete slot;
  slot = copy;
  // Counts intervals, not points: 4 points over 1.5 seconds give 3 / 1.5 = 2. The index of the
  // oldest point may be negative before wrapping; with 4 full slots and the newest in 1 it is -2,
  // which is slot 2.
  if (mPointsCount > 1)
    mPointsPerSecond = (mPointsCount - 1) / (time - mTimes[Slot(static_cast<std::int64_t>(mCurrentIndex) - mPointsCount + 1)]);
  return true;
}

double CSweptCurvesFunction::Evaluate(double x, double y) const {
  const IFunction& fallback = *mDefault.Get();
  if (mPointsCount == 0)
    return fallback.Evaluate(y);
  if (x >= 0.0)
    return mValues.curves[Slot(mCurrentIndex)]->Evaluate(y);
  // A single curve has no neighbour to blend with, so any time before it gives the default.
  if (mPointsCount == 1)
    return fallback.Evaluate(y);
  const double t = mTimes[Slot(mCurrentIndex)] + x;
  const std::int64_t i = detail::FindSweptSample(mTimes, mMask, mCurrentIndex, mPointsCount, mPointsPerSecond, x, t);
  // An index below that of the oldest point means the time lies before everything recorded.
  if (i < static_cast<std::int64_t>(mCurrentIndex) - mPointsCount + 1)
    return fallback.Evaluate(y);
  const double t0 = mTimes[Slot(i)];
  const double c = mValues.curves[Slot(i)]->Evaluate(y);
  const double d = mValues.curves[Slot(i + 1)]->Evaluate(y);
  // Blends the two results at the same y. For times 1.0 and 3.0 and x = -0.5, t is 2.5 and the
  // weight 0.75, so results 10 and 20 give 17.5.
  return c + (t - t0) / (mTimes[Slot(i + 1)] - t0) * (d - c);
}

namespace {

class CCurvesWriter : public Serialization::ISerialize {
public:
  explicit CCurvesWriter(const std::vector<IFunction*>& curves) : mCurves(curves) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    bool ok = stream->WriteInt("valueCount", static_cast<std::int32_t>(mCurves.size()));
    for (std::size_t i = 0; i < mCurves.size(); ++i)
      ok = WriteTypedFunction(*stream, Serialization::ListItemKey("value", static_cast<std::int64_t>(i)).c_str(),
                              mCurves[i]) && ok;
    return ok;
  }

private:
  const std::vector<IFunction*>& mCurves;
};

class CCurvesReader : public Serialization::IDeSerialize {
public:
  explicit CCurvesReader(std::vector<IFunction*>& slots) : mSlots(slots) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    std::int32_t count = 0;
    const bool hasCount = stream->ReadInt("valueCount", count);
    if (hasCount) {
      // The count is checked before the resize, as a negative one would turn into a huge size.
      // Shrinking only drops pointers from this working list; DeSerialize deletes the curves
      // behind them.
      if (count < 0 || count > kMaxStoredListCount)
        return false;
      mSlots.resize(static_cast<std::size_t>(count), nullptr);
    } else if (!stream->IsPartial()) {
      return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < mSlots.size(); ++i)
      ok = ReadTypedFunction(*stream, Serialization::ListItemKey("value", static_cast<std::int64_t>(i)).c_str(),
                             mSlots[i]) && ok;
    if (!hasCount)
      return false;
    return ok || stream->IsPartial();
  }

private:
  std::vector<IFunction*>& mSlots;
};

template <class T>
bool ReadOr(const Serialization::IReadDataStream& stream, bool (Serialization::IReadDataStream::*read)(const char*, T&) const,
            const char* name, T& field) {
  // A field missing from a complete stream becomes 0, while a partial stream leaves it as it was;
  // both return false, and the caller decides whether that matters.
  if ((stream.*read)(name, field))
    return true;
  if (!stream.IsPartial())
    field = T(0);
  return false;
}

} // namespace

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteInt("version", 1);
  ok = stream->WriteObject("values", CCurvesWriter(mValues.curves)) && ok;
  ok = stream->WriteObject("times", CDoubleListWriter(mTimes, "time")) && ok;
  ok = stream->WriteInt("currentIndex", mCurrentIndex) && ok;
  ok = stream->WriteInt("mask", mMask) && ok;
  ok = stream->WriteInt("pointsCount", mPointsCount) && ok;
  ok = stream->WriteDouble("duration", mDuration) && ok;
  ok = stream->WriteDouble("pointsPerSecond", mPointsPerSecond) && ok;
  ok = WriteTypedFunction(*stream, "defaultValue", mDefault.Get()) && ok;
  return ok;
}

// With no slots AddPoint refuses points until the next SetCapacity, and with a count of 0 Evaluate
// gives the zero default. The duration is left alone.
void CSweptCurvesFunction::Empty() {
  Clear();
  mCurrentIndex = 0;
  mMask = 0;
  mPointsCount = 0;
  mPointsPerSecond = 0.0;
  ResetDefault();
}

bool CSweptCurvesFunction::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  using R = Serialization::IReadDataStream;
  const bool partial = stream->IsPartial();
  std::int32_t version = 0;
  stream->ReadInt("version", version);
  std::vector<IFunction*>& curves = mValues.curves;
  // Reading works on a copy of the pointers, so a pointer that differs from the held one marks a
  // newly made curve. Success moves those in and deletes what they replace; failure deletes only
  // them.
  std::vector<IFunction*> results = curves;
  CCurvesReader reader(results);
  bool ok = stream->ReadObject("values", reader);
  if (ok) {
    for (std::size_t i = results.size(); i < curves.size(); ++i)
      delete curves[i];
    curves.resize(results.size(), nullptr);
    for (std::size_t i = 0; i < results.size(); ++i)
      if (results[i] != nullptr && results[i] != curves[i]) {
        delete curves[i];
        curves[i] = results[i];
      }
  } else {
    for (std::size_t i = 0; i < results.size(); ++i)
      if (results[i] != nullptr && (i >= curves.size() || results[i] != curves[i]))
        delete results[i];
  }
  CDoubleListReader times(mTimes, "time");
  const bool timesOk = stream->ReadObject("times", times);
  if (!timesOk && !partial)
    mTimes.clear();
  ok = timesOk && ok;
  ok = ReadOr<std::int32_t>(*stream, &R::ReadInt, "currentIndex", mCurrentIndex) && ok;
  ok = ReadOr<std::int32_t>(*stream, &R::ReadInt, "mask", mMask) && ok;
  ok = ReadOr<std::int32_t>(*stream, &R::ReadInt, "pointsCount", mPointsCount) && ok;
  ok = ReadOr<double>(*stream, &R::ReadDouble, "duration", mDuration) && ok;
  ok = ReadOr<double>(*stream, &R::ReadDouble, "pointsPerSecond", mPointsPerSecond) && ok;
  const bool defaultOk = ReadOwnedFunction<IFunction>(*stream, "defaultValue", mDefault);
  // Evaluate uses the default without a null test, so a default stored as null is replaced even
  // when the read succeeded.
  if ((!defaultOk && !partial) || mDefault.Get() == nullptr)
    ResetDefault();
  ok = (defaultOk || partial) && ok;
  bool consistent = detail::IsSweptRingConsistent(curves.size(), mTimes.size(), mMask, mCurrentIndex, mPointsCount,
                                                  mPointsPerSecond);
  // Every recorded slot must hold a curve: Evaluate calls them.
  for (std::int32_t k = 0; consistent && k < mPointsCount; ++k)
    consistent = curves[Slot(static_cast<std::int64_t>(mCurrentIndex) - k)] != nullptr;
  // The points and the default are dropped together, also for a partial stream, which still
  // returns true.
  if (!consistent) {
    Empty();
    return partial;
  }
  return ok || partial;
}

} // namespace Wicker::Math
