#pragma once

#include "Wicker/Audio/DSP/Algorithm/CCircularAudioBuffer.h"

#include <cmath>

namespace Wicker::Audio::DSP::Algorithm {

/// Wave-table low-frequency oscillator with a free-running phase accumulator
/// in table positions. The reader (the viriro) reads the table inline:
/// p = accumulator + offset; accumulator += increment; linear interpolation
/// between T[k & mask] and T[(k + 1) & mask], k = p truncated toward zero.
/// The accumulator grows without bound inside a block; callers Wrap it after
/// every block. One thread at a time; allocates only in the constructor.
class CLFO {
public:
  /// Table of entries samples (rounded up to a power of two), cleared.
  explicit CLFO(int entries);
  virtual ~CLFO() = default;

  /// One sine cycle from minimum to maximum, starting at their middle and rising.
  void FillSine(float minimum, float maximum);
  /// A triangle in phase with the sine: 0 -> 1 -> -1 -> 0 (entries from
  /// 4 * (size / 4) on are not written).
  void FillTriangle();

  /// increment = size * rate / sampleRate (taken modulo size when it is a
  /// table or more), offset = size * phase (phase in cycles); returns the
  /// increment. Nothing changes for a sample rate of 0 (result 0); a
  /// non-finite increment or offset keeps the previous one.
  double SetRateAndPhase(double rate, double phase, double sampleRate);
  /// accumulator = samples * increment. Here and below, an accumulator that
  /// is not finite becomes 0.
  void ResetPhase(double samples);
  /// accumulator = fmod(samples * increment + accumulator, size).
  void Advance(double samples);
  /// accumulator = fmod(accumulator, size).
  void Wrap() {
    // fmod returns an accumulator of smaller magnitude than size unchanged:
    // the test runs inline after every block, and the division is left to
    // the block whose accumulator left the table (and to a NaN or an
    // infinity, which fail the test).
    if (!(std::fabs(mAccumulator) < static_cast<double>(mTable.GetSize())))
      WrapAround();
  }

  double GetIncrement() const { return mIncrement; }
  double GetOffset() const { return mOffset; }
  double GetAccumulator() const { return mAccumulator; }
  void SetAccumulator(double accumulator) { mAccumulator = accumulator; }
  const CCircularAudioBuffer& GetTable() const { return mTable; }
  CCircularAudioBuffer& GetTable() { return mTable; }

private:
  /// Wrap's division (nothing for an empty table).
  void WrapAround();
  static double Finite(double accumulator);

  double mIncrement = 0.0;
  double mOffset = 0.0;
  CCircularAudioBuffer mTable;
  double mAccumulator = 0.0;
};

} // namespace Wicker::Audio::DSP::Algorithm
