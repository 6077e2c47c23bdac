// The reverb's creator table: its rows stand in ascending byte order of the
// tag, end with a row without creator, and hold the equalizer's tags minus
// the equalizer's own (its filter designers, modules and editor classes)
// plus the reverb's own, 109 in all, beside three shared rows it keeps
// (listed below with their reason).
#include "Core/CApplication.h"
#include "DunmerrowEditorTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The equalizer's tags the reverb's table lacks.
const std::set<std::string> kEqualizerOnly = {"audio:fltgen-firspline",
                                              "audio:modFilterFIR",
                                              "audio:modMSCoder",
                                              "audio:modRouter",
                                              "audio:param-filter-bypass-ms",
                                              "audio:param-filter-mb",
                                              "ui:button-ok",
                                              "ui:control-surface",
                                              "ui:control-surface-layer",
                                              "ui:group-label",
                                              "ui:min-max",
                                              "ui:ruler",
                                              "ui:selector-group",
                                              "ui:textview-auto-scroll",
                                              "ui:ui-param-converter"};

// The reverb's own tags.
const std::set<std::string> kReverbOnly = {
    "audio:cvt-bw",       "audio:cvt-percent", "audio:fltgen-bypass",  "audio:fltgen-halden",
    "audio:fltgen-rbj",   "audio:modDMReverb", "audio:modDenormNoise", "audio:modDualMono",
    "audio:modFilterIIR", "ui:knob",           "ui:knob-labels"};

// Shared rows the reverb keeps: its editor's root names the static palette
// "editor" (a palette object), text views take line breaks from
// "ui:textview-br" children, and value entry opens the on-screen keyboard.
const std::vector<std::string> kKeptExtras = {"palette", "ui:textview-br", "ui:window-keyboard"};

} // namespace

TEST(DunmerrowCreatorTable, TheReverbsRowsInByteOrderOnceEach)
{
    const nrv::CCreatorTableEntry* table = dunmerrowtest::creators();
    std::vector<std::string> tags;
    std::size_t i = 0;
    for (; table[i].creator; ++i) {
        ASSERT_NE(table[i].registration, nullptr) << table[i].tag;
        tags.emplace_back(table[i].tag);
        if (i > 0) {
            EXPECT_LT(std::strcmp(table[i - 1].tag, table[i].tag), 0) << table[i - 1].tag << " before " << table[i].tag;
        }
    }
    EXPECT_STREQ(table[i].tag, "");
    EXPECT_EQ(table[i].registration, nullptr);
    const std::set<std::string> present(tags.begin(), tags.end());
    EXPECT_EQ(present.size(), tags.size()) << "a tag twice";
    for (const std::string& tag : kEqualizerOnly)
        EXPECT_EQ(present.count(tag), 0u) << tag;
    for (const std::string& tag : kReverbOnly)
        EXPECT_EQ(present.count(tag), 1u) << tag;
    for (const std::string& tag : kKeptExtras)
        EXPECT_EQ(present.count(tag), 1u) << tag;
    EXPECT_EQ(present.count("ui:drag-modifier"), 0u);
    EXPECT_EQ(tags.size(), 109u + kKeptExtras.size());
}
