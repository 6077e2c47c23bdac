#include "Wicker/Audio/DSP/Algorithm/CLFO.h"

#include <cmath>
#include <numbers>

namespace Wicker::Audio::DSP::Algorithm {

CLFO::CLFO(int entries) : mTable(0) {
  mTable.Reserve(entries);
  mTable.Clear();
}

void CLFO::FillSine(float minimum, float maximum) {
  const int size = mTable.GetSize();
  float* t = mTable.GetSamples();
  if (t == nullptr)
    return;
  // The span is rounded to single precision before it is halved, and the
  // minimum is added in single precision: the table's exact values (0, 1, -1
  // at the quarter points for -1..1) depend on it.
  const double half = static_cast<double>(static_cast<float>(maximum - minimum)) * 0.5;
  const double step = 2.0 * std::numbers::pi / size;
  for (int i = 0; i < size; ++i)
    t[i] = static_cast<float>((std::sin(step * i) + 1.0) * half) + minimum;
}

void CLFO::FillTriangle() {
  const int size = mTable.GetSize();
  float* t = mTable.GetSamples();
  if (t == nullptr || size < 2)
    return;
  const int q = size / 4;
  const double x = 1.0 / q;
  for (int i = 0; i < q; ++i)
    t[i] = static_cast<float>(i * x);
  for (int j = 0; j < 2 * q; ++j)
    t[q + j] = static_cast<float>(1.0 - j * x);
  for (int j = 0; j < q; ++j)
    t[3 * q + j] = static_cast<float>(j * x - 1.0);
}

double CLFO::SetRateAndPhase(double rate, double phase, double sampleRate) {
  if (sampleRate == 0.0)
    return 0.0;
  const double size = mTable.GetSize();
  // A non-finite rate or phase keeps the previous value: once NaN reached the
  // accumulator every later sample would be NaN, even after a reset. A step
  // of a table or more is taken by its remainder (the same positions, as the
  // table repeats), so a block's accumulation stays far from overflow.
  const double increment = size * rate / sampleRate;
  if (std::isfinite(increment))
    mIncrement = std::fabs(increment) < size ? increment : std::fmod(increment, size);
  const double offset = size * phase;
  if (std::isfinite(offset))
    mOffset = offset;
  return mIncrement;
}

void CLFO::ResetPhase(double samples) { mAccumulator = Finite(samples * mIncrement); }

void CLFO::Advance(double samples) {
  if (mTable.GetSize() == 0)
    return;
  mAccumulator = Finite(std::fmod(samples * mIncrement + mAccumulator, static_cast<double>(mTable.GetSize())));
}

void CLFO::WrapAround() {
  const double size = static_cast<double>(mTable.GetSize());
  if (size != 0.0)
    mAccumulator = Finite(std::fmod(mAccumulator, size));
}

double CLFO::Finite(double accumulator) { return std::isfinite(accumulator) ? accumulator : 0.0; }

} // namespace Wicker::Audio::DSP::Algorithm
