#pragma once
// A program chunk of the equalizer written by its own core, in process, for
// a channel layout of the test's choosing: what a host stores after a user
// routed the channels, and gives back with effSetChunk; and the same core
// run in process for what no host can set (the editor's group solo).
#include <cstdint>
#include <vector>

namespace sorrelgeqtest {

/// The program chunk (with the host's 16-byte head) of a fresh equalizer
/// whose host channel b, in and out, carries internal channel routing[b]
/// (numbered from 1; 0: none, the output silent), and whose internal
/// channel i is in channel group grouping[i] (from 0). Empty, with a test
/// failure, when the core does not start or write. msPairs, when given,
/// is the mid/side pair number of each internal channel (0: none).
std::vector<std::uint8_t> routedProgramChunk(const std::vector<double>& routing, const std::vector<double>& grouping,
                                             const std::vector<double>& msPairs = {});

/// The same core, in process, on eight 64-bit channels at 48 kHz, routed and
/// grouped as above, one noise block fed to host channels 1 to 4 over and
/// over (so that a settled output repeats block for block). For each phase,
/// the channel-group-solo value of each group (from group 0) is set, blocks
/// run past the solo's crossfade, and the phase's last output block of the
/// eight host channels is returned. Empty, with a test failure, when the
/// core does not start.
std::vector<std::vector<std::vector<double>>> soloedOutputs(const std::vector<double>& routing,
                                                            const std::vector<double>& grouping,
                                                            const std::vector<std::vector<double>>& phases);

} // namespace sorrelgeqtest
