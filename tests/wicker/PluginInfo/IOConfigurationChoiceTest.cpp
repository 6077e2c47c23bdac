// The choice of a process's alternative I/O configuration for wanted
// channel and bus counts, and the bus counts with their fallback.
#include <gtest/gtest.h>

#include <vector>

#include "Wicker/PluginInfo/IOConfigurationChoice.h"

namespace Wicker::Audio::DSP {
namespace {

struct SConfig {
  int inputs, outputs, inputBuses = -1, outputBuses = -1; ///< -1: as the constructor declares them
};

// A count of 0 empties a bus list, while -1 leaves the list as the constructor built it. Tests
// that depend on a configuration without declared buses must therefore spell out the zeros.
CIOConfiguration Make(const SConfig& c) {
  CIOConfiguration configuration(c.inputs, c.outputs, "alt");
  if (c.inputBuses >= 0)
    configuration.GetInputBusList().GetVector().Resize(c.inputBuses, true);
  if (c.outputBuses >= 0)
    configuration.GetOutputBusList().GetVector().Resize(c.outputBuses, true);
  return configuration;
}

// The list is resized before the loop because the loop assigns into existing slots. The position
// in the vector becomes the index that the choice reports, so the order of the alternatives
// matters.
CProcessInfo Process(int inputs, int outputs, const std::vector<SConfig>& alternatives) {
  CProcessInfo process(inputs, outputs);
  auto& list = process.GetConfigurationList().GetVector();
  list.Resize(static_cast<int>(alternatives.size()), true);
  for (std::size_t i = 0; i < alternatives.size(); ++i)
    list[static_cast<int>(i)] = Make(alternatives[i]);
  return process;
}

TEST(IOConfigurationChoice, BusCountsFallBackToOneBusOverTheChannels) {
  // Expected counts come from declared buses first and channels second: {2, 2, 0, 0} has channels
  // but no buses and yields 1 and 1, while {0, 2, 0, 0} yields 0 inputs because there are no input
  // channels either.
  struct SCase {
    SConfig config;
    int in, out;
  };
  const SCase cases[] = {
      {{2, 2, 0, 0}, 1, 1},
      {{0, 2, 0, 0}, 0, 1},
      {{4, 4, 2, 3}, 2, 3},
      {{0, 0, 0, 0}, 0, 0},
  };
  for (const SCase& c : cases) {
    CIOConfiguration configuration = Make(c.config);
    EXPECT_EQ(GetInputBusCount(configuration), c.in);
    EXPECT_EQ(GetOutputBusCount(configuration), c.out);
  }
  // The process's most declared buses: no fallback.
  CProcessInfo process = Process(2, 2, {{2, 2, 0, 0}, {4, 4, 3, 1}});
  // Emptying the process's own input list leaves the alternatives, with 0 and 3 input buses, as
  // the source of the maximum.
  process.GetInputBusList().GetVector().Resize(0, true);
  EXPECT_EQ(GetMaxInputBusCount(process), 3);
  // The output list keeps what the constructor gave it, so the expectation takes the larger of
  // that count and the 1 declared by the second alternative.
  EXPECT_EQ(GetMaxOutputBusCount(process), std::max(1, process.GetOutputBuses().GetCount()));
  // With two input channels and no bus, a fallback would give 1 here; the expected 0 shows that
  // the maximum has none.
  CProcessInfo none = Process(2, 2, {{2, 2, 0, 0}});
  none.GetInputBusList().GetVector().Resize(0, true);
  EXPECT_EQ(GetMaxInputBusCount(none), 0);
}

TEST(IOConfigurationChoice, TheBestFittingAlternativeIsChosen) {
  // The main counts describe the process, the next four fields are the wanted channels and buses,
  // and the expected value is an index into the alternatives, or -1 for no fit.
  struct SCase {
    const char* what;
    int mainIn, mainOut;
    std::vector<SConfig> alternatives;
    int in, out, inBuses, outBuses;
    int expected;
  };
  // For wanted 2 and 2, {6, 6} has 8 channels too many, {3, 3} has 2 and {4, 4} has 4, so index 1
  // wins. Wanted 8 and 8 on a 2 and 2 process drops to 2 and 2 before matching.
  const SCase cases[] = {
      {"no alternatives", 2, 2, {}, 2, 2, 0, 0, -1},
      {"an exact fit", 2, 2, {{1, 1}, {2, 2}}, 2, 2, 0, 0, 1},
      {"an exact fit after a taken best", 4, 4, {{4, 4}, {2, 2}}, 2, 2, 0, 0, 1},
      {"-1 stands for all of the main inputs", 2, 2, {{1, 1}, {2, 2}}, -1, -1, 0, 0, 1},
      {"more than the main has is lowered", 2, 2, {{1, 1}, {2, 2}}, 8, 8, 0, 0, 1},
      {"fewer channels than wanted never fit", 2, 2, {{1, 1}, {1, 2}}, 2, 2, 0, 0, -1},
      {"the fewest extra channels", 2, 2, {{6, 6}, {3, 3}, {4, 4}}, 2, 2, 0, 0, 1},
      {"a tie keeps the earlier", 2, 2, {{3, 3}, {3, 3}}, 2, 2, 0, 0, 0},
      {"buses match exactly", 4, 4, {{4, 4, 1, 1}, {4, 4, 2, 1}}, 4, 4, 2, 1, 1},
      {"wanted buses 0 ignore buses", 4, 4, {{4, 4, 1, 1}, {4, 4, 2, 1}}, 4, 4, 0, 0, 0},
      {"a channel tie goes to fewer bus differences", 2, 2, {{3, 3, 1, 1}, {3, 3, 2, 1}}, 2, 2, 2, 1, 1},
      {"no declared buses count as one", 2, 2, {{3, 3, 2, 2}, {3, 3, 0, 0}}, 2, 2, 1, 1, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CProcessInfo process = Process(c.mainIn, c.mainOut, c.alternatives);
    EXPECT_EQ(FindBestIOConfiguration(process, c.in, c.out, c.inBuses, c.outBuses), c.expected);
  }
}

} // namespace
} // namespace Wicker::Audio::DSP
