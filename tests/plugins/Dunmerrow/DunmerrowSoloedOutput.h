#pragma once
// The reverb's own core run in process for what no host can set (the
// channel-group solo is neither a host parameter nor stored).
#include <vector>

namespace dunmerrowtest {

/// The reverb's core, in process, on two 64-bit channels at 48 kHz, one
/// noise block fed to both inputs over and over, the anti-denormal noise
/// started from the same seed on every call (so that two calls with the
/// same phases give the same samples). For each phase, the
/// channel-group-solo value of each group (from group 0) is set (none for
/// an empty phase), blocks run past the solo's crossfade, and the phase's
/// last output block of both channels is returned. Empty, with a test
/// failure, when the core does not start or a solo switch is not found.
std::vector<std::vector<std::vector<double>>> soloedOutputs(const std::vector<std::vector<double>>& phases);

} // namespace dunmerrowtest
