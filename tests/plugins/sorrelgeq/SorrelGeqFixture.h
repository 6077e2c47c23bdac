#pragma once
// Loads sorrelgeq.so into the test host and drives it: set-up, resume,
// blocks of noise, chunk helpers.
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

} // namespace sorrelgeqtest
