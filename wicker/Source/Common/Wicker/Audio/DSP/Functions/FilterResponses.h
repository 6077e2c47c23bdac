#pragma once

// Frequency responses of digital filters given by their coefficients, as
// one-variable functions of a frequency f: w = f * invSampleRate is the
// fraction of the sample rate and theta = 2 pi w. Gains are linear ratios,
// phase shifts are in turns. Nothing is tested or logged: invSampleRate 0
// (the default) evaluates every frequency as 0 Hz.

#include <vector>

#include "Wicker/Math/IFunction.h"

namespace Wicker::Audio::DSP::Functions {

/// The angle of (re, im) in turns, in [0, 1); 0 for the origin (or NaN).
double AngleInTurns(double re, double im);

/// A second-order section: b0, b1, b2 over 1, a1, a2 (the output
/// coefficients enter the gain's denominator as 1 - a1 z^-1 - a2 z^-2).
/// Stored as the six doubles "inputCoeff0", "inputCoeff1", "inputCoeff2",
/// "outputCoeff1", "outputCoeff2", "invSampleRate".
class CBiquadFrequencyResponse : public virtual Math::IFunction {
public:
  CBiquadFrequencyResponse() = default;
  CBiquadFrequencyResponse(double b0, double b1, double b2, double a1, double a2, double invSampleRate)
      : inputCoeff0(b0), inputCoeff1(b1), inputCoeff2(b2), outputCoeff1(a1), outputCoeff2(a2),
        invSampleRate(invSampleRate) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// A missing double takes its default on a complete stream (b0 1.0, the
  /// rest 0.0) and keeps its value on a partial one; true when every double
  /// was read, else the partial flag.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  double inputCoeff0 = 1.0;
  double inputCoeff1 = 0.0;
  double inputCoeff2 = 0.0;
  double outputCoeff1 = 0.0;
  double outputCoeff2 = 0.0;
  double invSampleRate = 0.0;
};

/// |H| of the section; frequencies above half the sample rate (and NaN)
/// give the value at half the sample rate.
class CBiquadGain : public CBiquadFrequencyResponse {
public:
  static const char* GetClassId() { return "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}"; }
  using CBiquadFrequencyResponse::CBiquadFrequencyResponse;
  double Evaluate(double f) const override;
  Math::IFunction* Clone() const override { return new CBiquadGain(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
};

/// angle(numerator) - angle(1 + a1 z^-1 + a2 z^-2) in turns, in (-1, 1),
/// not wrapped; 0 above half the sample rate.
class CBiquadPhaseShift : public CBiquadFrequencyResponse {
public:
  static const char* GetClassId() { return "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}"; }
  using CBiquadFrequencyResponse::CBiquadFrequencyResponse;
  double Evaluate(double f) const override;
  Math::IFunction* Clone() const override { return new CBiquadPhaseShift(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
};

/// A first-order section b0, b1 over 1, a1, all 0.0 by default. Stored as
/// "inputCoeff0", "inputCoeff1", "outputCoeff1", "invSampleRate".
class CMonoQuadFrequencyResponse : public virtual Math::IFunction {
public:
  CMonoQuadFrequencyResponse() = default;
  CMonoQuadFrequencyResponse(double b0, double b1, double a1, double invSampleRate)
      : inputCoeff0(b0), inputCoeff1(b1), outputCoeff1(a1), invSampleRate(invSampleRate) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  double inputCoeff0 = 0.0;
  double inputCoeff1 = 0.0;
  double outputCoeff1 = 0.0;
  double invSampleRate = 0.0;
};

class CMonoQuadGain : public CMonoQuadFrequencyResponse {
public:
  static const char* GetClassId() { return "{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}"; }
  using CMonoQuadFrequencyResponse::CMonoQuadFrequencyResponse;
  double Evaluate(double f) const override;
  Math::IFunction* Clone() const override { return new CMonoQuadGain(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
};

class CMonoQuadPhaseShift : public CMonoQuadFrequencyResponse {
public:
  static const char* GetClassId() { return "{48B0C70A-D795-4688-B588-A030C7283963}"; }
  using CMonoQuadFrequencyResponse::CMonoQuadFrequencyResponse;
  double Evaluate(double f) const override;
  Math::IFunction* Clone() const override { return new CMonoQuadPhaseShift(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
};

/// The product of the gains of its biquads, times the first-order stage's
/// when useOddStage is set. Stored as "biquads" (filterCount, filter0...,
/// each the six doubles), "useOddStage", "oddFilter" (the four doubles); a
/// stored count above Math::kMaxStoredListCount is refused.
class CFilterCascadeGainResponse : public Math::IFunction {
public:
  static const char* GetClassId() { return "{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}"; }
  double Evaluate(double f) const override;
  Math::IFunction* Clone() const override { return new CFilterCascadeGainResponse(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  std::vector<CBiquadGain> biquads;
  bool useOddStage = false;
  CMonoQuadGain oddFilter;
};

} // namespace Wicker::Audio::DSP::Functions
