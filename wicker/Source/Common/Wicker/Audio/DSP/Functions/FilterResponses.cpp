/*
 * Evaluates gain and phase of first- and second-order filter sections at a frequency, and of a
 * cascade of them, and stores their coefficients in data streams. Each evaluation scales the
 * frequency to a fraction of the sample rate, puts the matching angle into numerator and
 * denominator, and combines their magnitudes or angles. The readers write straight into the object
 * and go on after a missing item, so a failed read can leave some fields changed. On a partial
 * stream missing items keep their values, and the object's read still succeeds.
 */
#include "Wicker/Audio/DSP/Functions/FilterResponses.h"

#include <cmath>

#include "Wicker/Math/FunctionStorage.h"

namespace Wicker::Audio::DSP::Functions {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInvTwoPi = 0.15915494309189535;

// w limited to at most half the sample rate; a NaN w counts as 0.5.
double LimitedFraction(double f, double invSampleRate) {
  // 30000 Hz at 48000 samples per second is 0.625 and is held at 0.5. The comparison is written so
  // that NaN fails it and takes the limit too.
  const double w = f * invSampleRate;
  return w <= 0.5 ? w : 0.5;
}

bool ReadCoefficient(const Serialization::IReadDataStream& stream, const char* name, double& field, double fallback) {
  if (stream.ReadDouble(name, field))
    return true;
  // The result is false even when the fallback was stored; the caller decides whether a missing
  // value matters.
  if (!stream.IsPartial())
    field = fallback;
  return false;
}
} // namespace

double AngleInTurns(double re, double im) {
  const double m = std::sqrt(re * re + im * im);
  // The origin has no angle and would divide by zero. NaN passes the first test, because it
  // compares unequal to 0.0, and so needs its own.
  if (!(m != 0.0) || std::isnan(m))
    return 0.0;
  // acos covers just half a turn, so the sign of im picks the half: (0, 1) gives 0.25 and (0, -1)
  // gives 1 - 0.25 = 0.75.
  const double t = std::acos(re / m) * kInvTwoPi;
  return im >= 0.0 ? t : 1.0 - t;
}

bool CBiquadFrequencyResponse::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteDouble("inputCoeff0", inputCoeff0);
  // The write stands before "&& ok" so that it still runs after an earlier one failed; the other
  // way round, short-circuiting would skip it. The reads below use the same order.
  ok = stream->WriteDouble("inputCoeff1", inputCoeff1) && ok;
  ok = stream->WriteDouble("inputCoeff2", inputCoeff2) && ok;
  ok = stream->WriteDouble("outputCoeff1", outputCoeff1) && ok;
  ok = stream->WriteDouble("outputCoeff2", outputCoeff2) && ok;
  ok = stream->WriteDouble("invSampleRate", invSampleRate) && ok;
  return ok;
}

bool CBiquadFrequencyResponse::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  bool ok = ReadCoefficient(*stream, "inputCoeff0", inputCoeff0, 1.0);
  ok = ReadCoefficient(*stream, "inputCoeff1", inputCoeff1, 0.0) && ok;
  ok = ReadCoefficient(*stream, "inputCoeff2", inputCoeff2, 0.0) && ok;
  ok = ReadCoefficient(*stream, "outputCoeff1", outputCoeff1, 0.0) && ok;
  ok = ReadCoefficient(*stream, "outputCoeff2", outputCoeff2, 0.0) && ok;
  ok = ReadCoefficient(*stream, "invSampleRate", invSampleRate, 0.0) && ok;
  return ok || stream->IsPartial();
}

double CBiquadGain::Evaluate(double f) const {
  const double theta = kTwoPi * LimitedFraction(f, invSampleRate);
  const double c1 = std::cos(theta), s1 = std::sin(theta);
  const double c2 = std::cos(2.0 * theta), s2 = std::sin(2.0 * theta);
  // The sine terms are added where z^-1 would subtract them. That mirrors the imaginary part and
  // leaves the magnitude unchanged.
  const double nr = inputCoeff0 + inputCoeff1 * c1 + inputCoeff2 * c2;
  const double ni = inputCoeff1 * s1 + inputCoeff2 * s2;
  const double dr = 1.0 - outputCoeff1 * c1 - outputCoeff2 * c2;
  const double di = -outputCoeff1 * s1 - outputCoeff2 * s2;
  // With b0 = 1, a1 = 0.5 and the other coefficients 0, 0 Hz gives a denominator of 1 - 0.5 and so
  // a gain of 2. A zero denominator is not caught and gives infinity or NaN.
  return std::sqrt(nr * nr + ni * ni) * (1.0 / std::sqrt(dr * dr + di * di));
}

double CBiquadPhaseShift::Evaluate(double f) const {
  const double w = f * invSampleRate;
  // Unlike the gain, the phase is not held at the limit but drops to 0. A NaN frequency passes
  // this test, yet both angles then come out as 0, and so does the result.
  if (w > 0.5)
    return 0.0;
  const double theta = kTwoPi * w;
  const double c1 = std::cos(theta), s1 = std::sin(theta);
  const double c2 = std::cos(2.0 * theta), s2 = std::sin(2.0 * theta);
  const double p = AngleInTurns(inputCoeff0 + inputCoeff1 * c1 + inputCoeff2 * c2, inputCoeff1 * s1 + inputCoeff2 * s2);
  const double q = AngleInTurns(1.0 + outputCoeff1 * c1 + outputCoeff2 * c2, outputCoeff1 * s1 + outputCoeff2 * s2);
  // The difference is not wrapped: angles of 0.1 and 0.9 turns give -0.8, not 0.2.
  return p - q;
}

bool CMonoQuadFrequencyResponse::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteDouble("inputCoeff0", inputCoeff0);
  ok = stream->WriteDouble("inputCoeff1", inputCoeff1) && ok;
  ok = stream->WriteDouble("outputCoeff1", outputCoeff1) && ok;
  ok = stream->WriteDouble("invSampleRate", invSampleRate) && ok;
  return ok;
}

bool CMonoQuadFrequencyResponse::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  // The fallback for b0 is 0.0 here, not 1.0 as in the second-order section, so a complete stream
  // without any coefficients yields a section with gain 0.
  bool ok = ReadCoefficient(*stream, "inputCoeff0", inputCoeff0, 0.0);
  ok = ReadCoefficient(*stream, "inputCoeff1", inputCoeff1, 0.0) && ok;
  ok = ReadCoefficient(*stream, "outputCoeff1", outputCoeff1, 0.0) && ok;
  ok = ReadCoefficient(*stream, "invSampleRate", invSampleRate, 0.0) && ok;
  return ok || stream->IsPartial();
}

double CMonoQuadGain::Evaluate(double f) const {
  const double theta = kTwoPi * LimitedFraction(f, invSampleRate);
  const double c = std::cos(theta), s = std::sin(theta);
  // Here dr and di hold the sine and cosine sums, the reverse of the second-order code. Both are
  // squared and added, so the magnitude is the same.
  const double dr = -outputCoeff1 * s, di = 1.0 - outputCoeff1 * c;
  const double nr = inputCoeff1 * s, ni = inputCoeff0 + inputCoeff1 * c;
  return (1.0 / std::sqrt(dr * dr + di * di)) * std::sqrt(nr * nr + ni * ni);
}

double CMonoQuadPhaseShift::Evaluate(double f) const {
  const double w = f * invSampleRate;
  if (w > 0.5)
    return 0.0;
  const double theta = kTwoPi * w;
  const double c = std::cos(theta), s = std::sin(theta);
  return AngleInTurns(inputCoeff0 + inputCoeff1 * c, inputCoeff1 * s) -
         AngleInTurns(1.0 + outputCoeff1 * c, outputCoeff1 * s);
}

double CFilterCascadeGainResponse::Evaluate(double f) const {
  // Starting from 1.0 makes a cascade without any stage pass the signal unchanged; gains multiply,
  // so an odd stage of 2 and biquads of 0.5 and 0.5 give 0.5.
  double g = useOddStage ? oddFilter.Evaluate(f) : 1.0;
  for (const CBiquadGain& biquad : biquads)
    g *= biquad.Evaluate(f);
  return g;
}

namespace {

// Presents the biquad list as one nested object. It refers to the cascade's vector without copying
// it, so the vector must outlive the writer.
class CBiquadsWriter : public Serialization::ISerialize {
public:
  explicit CBiquadsWriter(const std::vector<CBiquadGain>& biquads) : mBiquads(biquads) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    bool ok = stream->WriteInt("filterCount", static_cast<std::int32_t>(mBiquads.size()));
    for (std::size_t i = 0; i < mBiquads.size(); ++i)
      ok = stream->WriteObject(Serialization::ListItemKey("filter", static_cast<std::int64_t>(i)).c_str(), mBiquads[i]) && ok;
    return ok;
  }

private:
  const std::vector<CBiquadGain>& mBiquads;
};

// The dynamic-vector reader: a stored count resizes (surplus dropped, new
// elements unity biquads), then every element present is read in place.
class CBiquadsReader : public Serialization::IDeSerialize {
public:
  explicit CBiquadsReader(std::vector<CBiquadGain>& biquads) : mBiquads(biquads) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    std::int32_t count = 0;
    const bool hasCount = stream->ReadInt("filterCount", count);
    if (hasCount) {
      // The count is checked before the resize, because a negative one would turn into a huge
      // size. A refused count leaves the list as it was.
      if (count < 0 || count > Math::kMaxStoredListCount)
        return false;
      mBiquads.resize(static_cast<std::size_t>(count));
    } else if (!stream->IsPartial()) {
      return false;
    }
    bool ok = true;
    // Without a stored count, a partial stream still updates the elements the list already has.
    for (std::size_t i = 0; i < mBiquads.size(); ++i)
      ok = stream->ReadObject(Serialization::ListItemKey("filter", static_cast<std::int64_t>(i)).c_str(), mBiquads[i]) && ok;
    // A missing count is reported as failure even then; the cascade's own DeSerialize turns it
    // into success for a partial stream.
    if (!hasCount)
      return false;
    return ok || stream->IsPartial();
  }

private:
  std::vector<CBiquadGain>& mBiquads;
};

} // namespace

bool CFilterCascadeGainResponse::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteObject("biquads", CBiquadsWriter(biquads));
  ok = stream->WriteBool("useOddStage", useOddStage) && ok;
  // The odd stage is written even while switched off, so its coefficients survive a round trip.
  ok = stream->WriteObject("oddFilter", oddFilter) && ok;
  return ok;
}

bool CFilterCascadeGainResponse::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  CBiquadsReader reader(biquads);
  bool ok = stream->ReadObject("biquads", reader);
  // A missing flag switches the odd stage off on a complete stream. The default odd filter has
  // gain 0, so switching it on without coefficients would silence the whole cascade.
  if (!stream->ReadBool("useOddStage", useOddStage)) {
    if (!stream->IsPartial())
      useOddStage = false;
    ok = false;
  }
  ok = stream->ReadObject("oddFilter", oddFilter) && ok;
  return ok || stream->IsPartial();
}

} // namespace Wicker::Audio::DSP::Functions
