// Debian's ardour-vst-scanner (Ardour 7) indexes each nrv module: its cache
// record names the module, its vendor, id, category and channel counts,
// and its MIDI ports: the nrv modules one input and no output (the core
// answers "receiveVstMidiEvent", its controller table maps MIDI controllers
// to parameters, and never sends MIDI); wrenfold one of each (it sends its
// output controllers and passes MIDI through while bypassed). The nrv modules
// are indexed with an editor, wrenfold with one once its factory default skin
// is installed.
#include "ArdourVstScan.h"
#include "NrvModuleCases.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using nrvmodules::ModuleCase;

class NrvModuleScanner : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(NrvModuleScanner, ArdoursScannerReportsNameVendorCategoryAndChannels)
{
    const ModuleCase& m = GetParam();
    if (!lmx_test::ardourVstScannerInstalled())
        GTEST_SKIP() << "Debian's ardour package is not installed (scripts/packages/peers.txt)";
    const char* tmp = std::getenv("TMPDIR");
    ASSERT_NE(tmp, nullptr);
    const auto scan = lmx_test::scanWithArdour(
        m.path, std::filesystem::path(tmp) / (std::string("ardour-scan-") + m.label), LMX_SCAN_PRELOAD);
    EXPECT_EQ(scan.status, 0) << scan.output;
    ASSERT_FALSE(scan.record.empty()) << scan.output;
    const std::string io = std::to_string(m.channels);
    for (const std::string& expected :
         {std::string("name=\"") + m.name + "\"", std::string("creator=\"") + m.vendor + "\"",
          "id=\"" + std::to_string(m.uniqueId) + "\"", "n_inputs=\"" + io + "\"", "n_outputs=\"" + io + "\"",
          std::string("category=\"") + m.category + "\"", std::string("can_process_replace=\"1\""),
          std::string("is_instrument=\"0\""), "n_midi_inputs=\"" + std::to_string(m.midiInputs) + "\"",
          "n_midi_outputs=\"" + std::to_string(m.midiOutputs) + "\"",
          std::string("has_editor=\"") + (nrvmodules::reportsEditor(m) ? "1" : "0") + "\""})
        EXPECT_NE(scan.record.find(expected), std::string::npos) << expected << "\n" << scan.record;
}

INSTANTIATE_TEST_SUITE_P(Modules, NrvModuleScanner, ::testing::ValuesIn(nrvmodules::moduleCases()),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
