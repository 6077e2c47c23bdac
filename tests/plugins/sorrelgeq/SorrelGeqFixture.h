#pragma once
// Loads sorrelgeq.so into the test host and drives it: set-up, resume,
// blocks of noise, chunk helpers, and the measurements of its filter
// (impulse response, settled response, sine gain).
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <memory>
#include <string>
#include <vector>

namespace sorrelgeqtest {

extern const std::string kModule;

/// Loads the module (open sent); null with a test failure when it does not load.
std::unique_ptr<platform::vst2::host::Plugin> load(platform::vst2::host::RecordingHost& host,
                                                   platform::vst2::host::LoadOptions options = {});
/// Deterministic white noise in [-0.5, 0.5).
std::vector<double> noise(std::size_t n, unsigned seed);
/// Runs frames of channel-0 input through processReplacing (all channels fed
/// the same signal) and returns output channel c.
std::vector<float> run32(platform::vst2::host::Plugin& plugin, const std::vector<double>& input, int c = 0);
std::vector<double> run64(platform::vst2::host::Plugin& plugin, const std::vector<double>& input, int c = 0);

/// The response of output channel c to a unit impulse on every input over
/// taps samples, 64-bit, from a clean start (suspend, resume).
std::vector<double> impulseResponse(platform::vst2::host::Plugin& plugin, int taps = 2048, int c = 0);
/// Designs run on a build thread and fade in over 25 ms: blocks go through
/// until two impulse responses agree. A response equal to `before` (the one
/// measured ahead of a parameter change) does not count, so a build thread
/// that has not started yet on a loaded machine cannot pass for a settled one.
/// Measured on output channel c.
std::vector<double> settledResponse(platform::vst2::host::Plugin& plugin, const std::vector<double>& before = {},
                                    int taps = 2048, int c = 0);
/// Output level in dB of a sine of f Hz, fed to every input, on output
/// channel c after the filter (steady part).
double sineGainDb(platform::vst2::host::Plugin& plugin, double f, double rate, int c = 0);

} // namespace sorrelgeqtest
