#pragma once
// Helpers of the Dunmerrow process tests: the reverb's tags registered, a
// wide-range real parameter bound to a slot, signal measures (finite,
// subnormal, energy decay) and the RT60 of an impulse response.
#include "ModuleTestSupport.h"

#include <string>
#include <vector>

namespace dunmerrowtest {

/// The module engine's tags and the reverb's own, once per process.
void registerTags();

/// A real parameter of the rig's definition over [-1e6, 1e6] with one
/// value per element and an alloc slot for it.
void realParam(moduletest::Rig& rig, const char* name, int slot, const std::string& defValues,
               processtest::Attrs slotAttrs = {});

bool allFinite(const std::vector<double>& v);
/// Values that are neither zero nor normal.
std::size_t subnormalCount(const std::vector<double>& v);
double peak(const std::vector<double>& v, std::size_t from = 0, std::size_t to = ~std::size_t(0));

/// The reverberation time from the Schroeder curve of an impulse response:
/// the line fitted between -5 and -25 dB, extrapolated to 60 dB (s).
/// The signal through two band-passes of one octave around centre (Hz).
std::vector<double> octaveBand(const std::vector<double>& x, double sampleRate, double centre);

double rt60(const std::vector<double>& response, double sampleRate);

} // namespace dunmerrowtest
