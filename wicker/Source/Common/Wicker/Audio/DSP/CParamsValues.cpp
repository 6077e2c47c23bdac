/*
 * Bounds-checked storage for parameter values, in a fixed-size and a resizable form; an index
 * outside the vector reads as 0.0 and is ignored on writing.
 */
#include "Wicker/Audio/DSP/CParamsValues.h"

namespace Wicker::Audio::DSP {

// A negative count gives an empty vector. The array behind values must hold at least count
// doubles.
CParamsValues::CParamsValues(int count, const double* values) : mValues(count > 0 ? count : 0) {
  for (int i = 0; i < mValues.GetSize(); ++i)
    mValues[i] = values != nullptr ? values[i] : 0.0;
}

double CParamsValues::GetValue(int index) const {
  return index >= 0 && index < mValues.GetSize() ? mValues[index] : 0.0;
}

void CParamsValues::SetValue(int index, double value) {
  if (index >= 0 && index < mValues.GetSize())
    mValues[index] = value;
}

CDynamicParamsValues& CDynamicParamsValues::operator=(const Containers::IConstValueVector<double>& source) {
  // Catches the object being assigned to itself through its interface, before the resize touches
  // the storage being read.
  if (&source == this)
    return *this;
  const int n = source.GetCount();
  mValues.Resize(n);
  for (int i = 0; i < n; ++i)
    mValues[i] = source.GetValue(i);
  return *this;
}

double CDynamicParamsValues::GetValue(int index) const {
  return index >= 0 && index < mValues.GetSize() ? mValues[index] : 0.0;
}

void CDynamicParamsValues::SetValue(int index, double value) {
  if (index >= 0 && index < mValues.GetSize())
    mValues[index] = value;
}

void CDynamicParamsValues::SetCount(int count) {
  // The old size is taken before resizing so that just the added elements are zeroed: going from 4
  // values to 2 and back to 4 keeps the first two and gives 0.0 for the others.
  const int old = mValues.GetSize();
  mValues.Resize(count < 0 ? 0 : count);
  for (int i = old; i < mValues.GetSize(); ++i)
    mValues[i] = 0.0;
}

} // namespace Wicker::Audio::DSP
