/*
 * Checks how channel and bus descriptions are built, copied and resized, and how a process derives
 * its own channels and buses from a list of configurations. Channel counts produce default names
 * and at most one bus per direction. The later tests fill a process's configuration list first and
 * then call the step that reads it, since that step works on what the list holds at the time.
 * Names serve as markers that show which element survived or which configuration was chosen.
 */
#include "Wicker/PluginInfo/CProcessInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Wicker::Audio::DSP {
namespace {

std::vector<std::string> Names(Containers::IConstVector<IInputInfo>& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i)
    names.push_back(list.GetItem(i).GetName());
  return names;
}

TEST(CIOConfiguration, BuiltFromCountsTable) {
  struct Case { int inputs, outputs, inputBuses, outputBuses; };
  // A direction with channels gets one bus that spans them, a direction without gets none: 3
  // inputs and 0 outputs give one input bus of 3 channels from channel 0 and no output bus.
  const Case cases[] = {{0, 0, 0, 0}, {2, 2, 1, 1}, {0, 2, 0, 1}, {3, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inputs) + "x" + std::to_string(c.outputs));
    CIOConfiguration configuration(c.inputs, c.outputs, nullptr);
    EXPECT_STREQ(configuration.GetName(), "");
    EXPECT_EQ(configuration.GetInputs().GetCount(), c.inputs);
    EXPECT_EQ(configuration.GetOutputs().GetCount(), c.outputs);
    ASSERT_EQ(configuration.GetInputBuses().GetCount(), c.inputBuses);
    ASSERT_EQ(configuration.GetOutputBuses().GetCount(), c.outputBuses);
    for (int i = 0; i < c.inputs; ++i)
      EXPECT_STREQ(configuration.GetInputs().GetItem(i).GetName(), "In");
    for (int i = 0; i < c.outputs; ++i)
      EXPECT_STREQ(configuration.GetOutputs().GetItem(i).GetName(), "Out");
    if (c.inputBuses == 1) {
      EXPECT_STREQ(configuration.GetInputBuses().GetItem(0).GetName(), "Input");
      EXPECT_EQ(configuration.GetInputBuses().GetItem(0).GetFirstChannel(), 0);
      EXPECT_EQ(configuration.GetInputBuses().GetItem(0).GetChannelCount(), c.inputs);
    }
    if (c.outputBuses == 1) {
      EXPECT_STREQ(configuration.GetOutputBuses().GetItem(0).GetName(), "Output");
      EXPECT_EQ(configuration.GetOutputBuses().GetItem(0).GetChannelCount(), c.outputs);
    }
  }
}

TEST(CIOConfiguration, ArraysNameTheChannelsAndCopiesAreDeep) {
  const CInputInfo inputs[] = {CInputInfo("L"), CInputInfo("R")};
  // The count of 2 matches the entries in the array. The null stands for the output array.
  CIOConfiguration source(2, 1, "stereo", inputs, nullptr);
  EXPECT_EQ(Names(source.GetInputs()), (std::vector<std::string>{"L", "R"}));
  CIOConfiguration copy(source);
  // Renaming the copy's bus must not reach the source, which would happen if both shared one list.
  copy.GetInputBusList()[0].SetName("Renamed");
  EXPECT_STREQ(source.GetInputBuses().GetItem(0).GetName(), "Input");
  CIOConfiguration assigned;
  assigned = source;
  EXPECT_STREQ(assigned.GetName(), "stereo");
  EXPECT_EQ(Names(assigned.GetInputs()), (std::vector<std::string>{"L", "R"}));
}

TEST(CProcessInfo, MainConfiguration) {
  CProcessInfo process(2, 2);
  EXPECT_STREQ(process.GetName(), "Main");
  EXPECT_EQ(process.GetIOConfigurations().GetCount(), 0);
  // With no configurations there is no current one, which reads as -1, and the effective bus count
  // of 1 matches the single bus built from the two inputs.
  EXPECT_EQ(process.GetCurrentIOConfiguration(), -1);
  EXPECT_EQ(process.GetEffectiveInputBusCount(), 1);
  CProcessInfo empty;
  EXPECT_EQ(empty.GetEffectiveOutputBusCount(), 0);
}

TEST(CBusInfo, RebuiltElementsHoldDefaults) {
  CBusInfoCollection buses;
  buses.GetVector().Resize(1, true);
  buses[0].SetName("x");
  buses[0].SetChannelCount(4);
  // Growing from 1 to 3 keeps the element already set and adds two with default values.
  buses.GetVector().Resize(3, true);
  EXPECT_STREQ(buses[0].GetName(), "x");
  EXPECT_EQ(buses[2].GetChannelCount(), 0);
  EXPECT_STREQ(buses[2].GetName(), "");
  EXPECT_EQ(buses[2].GetFirstChannel(), 0);
}

// Each direction grows to the largest count in the list: inputs max(1, 4, 2) = 4, outputs max(1,
// 1, 3) = 3. The channel named "first" keeps its place and name, and the added ones are called
// "In". With an empty list both directions drop from 2 to 0.
TEST(CProcessInfo, FitChannelsToConfigurations) {
  CProcessInfo process(2, 2);
  process.GetInputList()[0].SetName("first");
  auto& list = process.GetConfigurationList().GetVector();
  list.Resize(3, true);
  list[0] = CIOConfiguration(1, 1, "a");
  list[1] = CIOConfiguration(4, 1, "b");
  list[2] = CIOConfiguration(2, 3, "c");
  process.FitChannelsToConfigurations();
  EXPECT_EQ(Names(process.GetInputs()), (std::vector<std::string>{"first", "In", "In", "In"}));
  EXPECT_EQ(process.GetOutputs().GetCount(), 3);
  CProcessInfo bare(2, 2);
  bare.FitChannelsToConfigurations();
  EXPECT_EQ(bare.GetInputs().GetCount(), 0);
  EXPECT_EQ(bare.GetOutputs().GetCount(), 0);
}

// The bus count is set apart from the channel count, so the two can be varied against each other.
// Every bus gets the same name, so reading the first one is enough to tell which configuration it
// came from.
CIOConfiguration WithInputBuses(int buses, int inputs, const char* busName) {
  CIOConfiguration configuration(inputs, 0, "x");
  configuration.GetInputBusList().GetVector().Resize(buses, true);
  for (int i = 0; i < buses; ++i)
    configuration.GetInputBusList()[i].SetName(busName);
  return configuration;
}

// The number of buses counts before the number of inputs: 3 buses with 2 inputs beat 1 bus with 8.
// Inputs decide between equal bus counts, as 4 beats 2, and a full tie stays with the earlier
// entry. If no configuration has an input bus, the process keeps its own.
TEST(CProcessInfo, TakeBusesFromConfigurationsTable) {
  struct Case { const char* what; std::vector<CIOConfiguration> configurations; const char* expected; int count; };
  const std::vector<Case> cases = {
      {"more inputs wins", {WithInputBuses(2, 2, "first"), WithInputBuses(2, 4, "second")}, "second", 2},
      {"tie keeps the earlier", {WithInputBuses(2, 4, "first"), WithInputBuses(2, 4, "second")}, "first", 2},
      {"more buses wins", {WithInputBuses(1, 8, "first"), WithInputBuses(3, 2, "second")}, "second", 3},
      {"nothing to take", {WithInputBuses(0, 0, "first")}, "Input", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with one bus named "Input", which is what the last case expects to find unchanged.
    CProcessInfo process(2, 2);
    auto& list = process.GetConfigurationList().GetVector();
    list.Resize(static_cast<int>(c.configurations.size()), true);
    for (std::size_t i = 0; i < c.configurations.size(); ++i)
      list[static_cast<int>(i)] = c.configurations[i];
    process.TakeBusesFromConfigurations();
    // Fatal, so that the first bus is not read from a list of the wrong size.
    ASSERT_EQ(process.GetInputBuses().GetCount(), c.count);
    EXPECT_STREQ(process.GetInputBuses().GetItem(0).GetName(), c.expected);
  }
}

} // namespace
} // namespace Wicker::Audio::DSP
