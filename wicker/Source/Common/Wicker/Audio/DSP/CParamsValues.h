#pragma once

#include "Wicker/Containers/IConstValueVector.h"
#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::Audio::DSP {

/// A fixed-size vector of parameter values. Reads outside 0..count - 1 give
/// 0.0 and writes there do nothing. Allocates only in the constructor.
class CParamsValues : public virtual Containers::IValueVector<double> {
public:
  /// count values copied from values, or 0.0 each when values is null.
  CParamsValues(int count, const double* values);
  CParamsValues(const CParamsValues& other) = default;
  CParamsValues& operator=(const CParamsValues& other) = default;
  ~CParamsValues() override = default;

  int GetCount() const override { return mValues.GetSize(); }
  double GetValue(int index) const override;
  void SetValue(int index, double value) override;

private:
  Core::TDynamicVector<double> mValues;
};

/// A growable vector of parameter values.
class CDynamicParamsValues : public virtual Containers::IValueVector<double> {
public:
  CDynamicParamsValues() = default;
  CDynamicParamsValues(const CDynamicParamsValues& other) = default;
  CDynamicParamsValues& operator=(const CDynamicParamsValues& other) = default;
  /// Takes the source's count and reads every value with GetValue.
  CDynamicParamsValues& operator=(const Containers::IConstValueVector<double>& source);
  ~CDynamicParamsValues() override = default;

  int GetCount() const override { return mValues.GetSize(); }
  double GetValue(int index) const override;
  void SetValue(int index, double value) override;
  /// New values (when growing) are 0.0. Allocates only past the capacity.
  void SetCount(int count);

private:
  Core::TDynamicVector<double> mValues;
};

} // namespace Wicker::Audio::DSP
