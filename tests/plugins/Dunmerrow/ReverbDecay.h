#pragma once
// Decay measures of an impulse response, free of the framework: an octave
// band-pass and the reverberation time from the Schroeder curve.
#include <vector>

namespace dunmerrowtest {

/// The signal through two band-passes of one octave around centre (Hz).
std::vector<double> octaveBand(const std::vector<double>& x, double sampleRate, double centre);

/// The reverberation time from the Schroeder curve of an impulse response:
/// the line fitted between -5 and -25 dB, extrapolated to 60 dB (s).
double rt60(const std::vector<double>& response, double sampleRate);

} // namespace dunmerrowtest
