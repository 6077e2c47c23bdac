#pragma once
// Which of a process's alternative input/output configurations best fits a
// requested number of channels and buses, and how many buses a
// configuration or a process declares.

#include "Wicker/PluginInfo/CProcessInfo.h"

namespace Wicker::Audio::DSP {

/// The declared input (output) buses; none declared: 1 when the
/// configuration has a channel of that direction, else 0.
int GetInputBusCount(IIOConfiguration& configuration);
int GetOutputBusCount(IIOConfiguration& configuration);
/// The most declared input (output) buses among the process's main
/// configuration and its alternatives (declared only: no fallback to 1).
int GetMaxInputBusCount(IProcessInfo& process);
int GetMaxOutputBusCount(IProcessInfo& process);

/// The index of the alternative that fits best, or -1 (no alternatives, or
/// none with at least the wanted channels). Wanted channels below 0 mean
/// all of the main configuration's; more than it has are lowered to its
/// count. Wanted buses of 0 neither exclude nor favour a configuration by
/// its buses. An exact fit is taken at once; otherwise the fewest extra
/// channels, then the fewest bus differences, the earlier on ties.
int FindBestIOConfiguration(IProcessInfo& process, int wantedInputs, int wantedOutputs, int wantedInputBuses,
                            int wantedOutputBuses);

} // namespace Wicker::Audio::DSP
