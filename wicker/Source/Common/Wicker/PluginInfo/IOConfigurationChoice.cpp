/*
 * Counts the buses of configurations and picks the alternative that best fits a request, working
 * through the interfaces alone. FindBestIOConfiguration makes one pass over the alternatives,
 * keeping the best candidate's differences and stopping early at an exact fit. It compares bus
 * counts that include the fallback to 1, whereas the GetMax functions compare declared lists.
 */
#include "Wicker/PluginInfo/IOConfigurationChoice.h"

#include <algorithm>
#include <cstdlib>

namespace Wicker::Audio::DSP {

int GetInputBusCount(IIOConfiguration& configuration) {
  const int declared = configuration.GetInputBuses().GetCount();
  if (declared > 0)
    return declared;
  return configuration.GetInputs().GetCount() > 0 ? 1 : 0;
}

int GetOutputBusCount(IIOConfiguration& configuration) {
  const int declared = configuration.GetOutputBuses().GetCount();
  if (declared > 0)
    return declared;
  return configuration.GetOutputs().GetCount() > 0 ? 1 : 0;
}

// A process with channels but no declared bus anywhere gives 0 here, although GetInputBusCount
// gives 1 for it.
int GetMaxInputBusCount(IProcessInfo& process) {
  int most = process.GetInputBuses().GetCount();
  Containers::IVector<IIOConfiguration>& list = process.GetIOConfigurations();
  for (int i = 0; i < list.GetCount(); ++i)
    most = std::max(most, list.GetItem(i).GetInputBuses().GetCount());
  return most;
}

int GetMaxOutputBusCount(IProcessInfo& process) {
  int most = process.GetOutputBuses().GetCount();
  Containers::IVector<IIOConfiguration>& list = process.GetIOConfigurations();
  for (int i = 0; i < list.GetCount(); ++i)
    most = std::max(most, list.GetItem(i).GetOutputBuses().GetCount());
  return most;
}

int FindBestIOConfiguration(IProcessInfo& process, int wantedInputs, int wantedOutputs, int wantedInputBuses,
                            int wantedOutputBuses) {
  const int mainInputs = process.GetInputs().GetCount();
  const int mainOutputs = process.GetOutputs().GetCount();
  // With 2 main inputs, a request for 8 becomes 2, a request for 1 stays 1, and -1 becomes 2.
  const int e = wantedInputs < 0 ? mainInputs : std::min(wantedInputs, mainInputs);
  const int g = wantedOutputs < 0 ? mainOutputs : std::min(wantedOutputs, mainOutputs);
  // The main configuration's own differences are where the search starts:
  // an alternative must do better than them to be taken.
  int bestIn = mainInputs + e;
  int bestOut = mainOutputs + g;
  int bestInBus = GetInputBusCount(process) + wantedInputBuses;
  int bestOutBus = GetOutputBusCount(process) + wantedOutputBuses;
  int result = -1;
  Containers::IVector<IIOConfiguration>& list = process.GetIOConfigurations();
  // The count is read again after every candidate.
  for (int i = 0; i < list.GetCount(); ++i) {
    IIOConfiguration& c = list.GetItem(i);
    // Positive means channels to spare, negative too few: with e = 2, four inputs give 2 and one
    // input gives -1.
    const int dIn = c.GetInputs().GetCount() - e;
    const int dOut = c.GetOutputs().GetCount() - g;
    // A request for 0 buses zeroes the difference, so matching channels alone are then an exact
    // fit.
    const int dInBus = wantedInputBuses == 0 ? 0 : GetInputBusCount(c) - wantedInputBuses;
    const int dOutBus = wantedOutputBuses == 0 ? 0 : GetOutputBusCount(c) - wantedOutputBuses;
    // Returns even if an earlier alternative was already kept as the best so far.
    if (dIn == 0 && dOut == 0 && dInBus == 0 && dOutBus == 0)
      return i;
    // A shortage in one direction rules the candidate out; spare channels in the other cannot make
    // up for it.
    if (dIn < 0 || dOut < 0)
      continue;
    const int cost = std::abs(dIn) + std::abs(dOut);
    const int bestCost = std::abs(bestIn) + std::abs(bestOut);
    if (cost > bestCost)
      continue;
    // Buses matter only at equal channel cost; a cheaper candidate is taken whatever its buses.
    if (cost == bestCost) {
      // A candidate short of buses may not replace a best that has at least the wanted number.
      if ((dInBus < 0 && bestInBus >= 0) || (dOutBus < 0 && bestOutBus >= 0))
        continue;
      // Needs a strictly smaller bus difference, which leaves the earlier candidate in place on
      // ties.
      if (!(std::abs(dInBus) + std::abs(dOutBus) < std::abs(bestInBus) + std::abs(bestOutBus)))
        continue;
    }
    result = i;
    bestIn = dIn;
    bestOut = dOut;
    bestInBus = dInBus;
    bestOutBus = dOutBus;
  }
  return result;
}

} // namespace Wicker::Audio::DSP
