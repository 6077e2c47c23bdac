// Preset files of the matrix-mixing and equalizer panels: keys written as
// they stand, defaults and limits for missing or hostile values, other keys
// kept, the naming rules of a new preset, and the panels' number texts.
#include "EqualizerPresets.h"
#include "IniFile.h"
#include "MatrixMixingPresets.h"
#include "PresetFiles.h"

#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lanternmix;

namespace {

/// An INI text as the store writes it: CR LF line ends and a blank line
/// before every section after the first.
std::string Dos(const std::string& Unix) {
    std::string Out;
    for (std::size_t i = 0; i < Unix.size(); ++i) {
        // The check for a newline before '[' keeps a bracket inside a value from counting as a
        // section start, and i > 0 leaves the first section without a blank line: "a\n[b" turns
        // into "a\r\n\r\n[b". The text passed in has to use bare \n, since a \r already there
        // would be doubled.
        if (Unix[i] == '[' && i > 0 && Unix[i - 1] == '\n') Out += "\r\n";
        if (Unix[i] == '\n') Out += '\r';
        Out += Unix[i];
    }
    return Out;
}

TEST(MatrixMixingPresets, Save_WritesTheKeysAsTheyStand_AndKeepsOtherKeys) {
    lmx::test::TempFolder Dir;
    const std::string File = Dir.file("Wide.ini");
    // The file exists before the save, with a foreign key and a cell outside the 6 x 2 matrix. The
    // save has to merge its keys into this text, so both lines must survive.
    ASSERT_TRUE(lmx::test::writeFile(File, "[Matrix mixing preset]\nComment=mine\nMatrix-9-9=0.25\n"));
    TMatrixMixingPreset P;
    P.Name = "Wide";
    P.InputChannels = 2;
    P.OutputChannels = 6;
    P.ApplyFaded = true;
    // Inputs come first in this call, but the matrix is indexed output first: [5][1] below is the
    // sixth output's share of the second input.
    CreateMixingMatrix(P.MixingMatrix, 2, 6);
    P.MixingMatrix[0][0] = 1.0f;
    P.MixingMatrix[5][1] = 0.1f;
    ASSERT_TRUE(SaveMatrixMixingPreset(File, P));
    const std::string Text = lmx::test::readFile(File);
    // The comparison stops at the first cell, so it pins the order of the header: the old keys
    // stay in front and the preset's own keys are appended behind them. The spelling "chanels"
    // belongs to the file format and is what the load test reads as well.
    EXPECT_EQ(Text.substr(0, Text.find("Matrix-0-0")),
              Dos("[Matrix mixing preset]\nComment=mine\nMatrix-9-9=0.25\nName=Wide\nInput chanels=2\nOutput chanels=6\n"
              "Apply faded=1\n"));
    EXPECT_NE(Text.find("\nMatrix-0-0=1\r\n"), std::string::npos);
    // 0.1f is not exactly 0.1. Written with 15 significant digits it shows the float's real value,
    // which is enough for the reload below to give back the same float.
    EXPECT_NE(Text.find("\nMatrix-5-1=0.100000001490116\r\n"), std::string::npos);
    TIniFile Ini;
    ASSERT_TRUE(Ini.LoadFromFile(File));
    // The 2 is for the keys that were there before, the 4 for Name, the two counts and Apply
    // faded.
    EXPECT_EQ(Ini.ReadSection("Matrix mixing preset").size(), 2u + 4u + 12u);  // twelve cells, rows 0..5, columns 0..1

    TMatrixMixingPreset Back;
    ASSERT_TRUE(LoadMatrixMixingPreset(File, Back));
    EXPECT_EQ(Back.Name, "Wide");
    // No key holds the file name, so the loader has to fill it in from the path it was given.
    EXPECT_EQ(Back.FileName, File);
    EXPECT_TRUE(Back.ApplyFaded);
    EXPECT_EQ(Back.MixingMatrix, P.MixingMatrix);
}

TEST(MatrixMixingPresets, Load_DefaultsAndLimitsHostileValues) {
    struct Case {
        const char* Name;
        std::string Text;
        const char* ExpectName;
        int In, Out;
        float Cell00;
    };
    // Section and key names match whatever their case. A count that is not wholly a number is 0,
    // so "2x" does not pass as 2, and a gain too large for a float gives 0 as well. The junk text
    // needs its explicit length because a plain C string would end at the leading zero byte; 28 is
    // its 27 characters plus the terminating zero, the most the literal can supply.
    const Case Cases[] = {
        {"empty file", "", "Unnamed", 0, 0, 0},
        {"binary junk", std::string("\0\xff[Matrix mixing preset\n==\n", 28), "Unnamed", 0, 0, 0},
        {"huge counts", "[Matrix mixing preset]\nInput chanels=1000000\nOutput chanels=-5\n", "Unnamed", kMaxMatrixChannels, 0, 0},
        {"bad numbers", "[matrix MIXING preset]\nname=X\nInput chanels=2x\nOutput chanels=1\nMatrix-0-0=abc\n", "X", 0, 1, 0},
        {"comma separator", "[Matrix mixing preset]\nInput chanels=1\nOutput chanels=1\nMatrix-0-0=0,5\n", "Unnamed", 1, 1, 0.5f},
        {"absurd gain", "[Matrix mixing preset]\nInput chanels=1\nOutput chanels=1\nMatrix-0-0=1e300\n", "Unnamed", 1, 1, 0},
    };
    lmx::test::TempFolder Dir;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(lmx::test::writeFile(Dir.file("p.ini"), C.Text));
        TMatrixMixingPreset P;
        LoadMatrixMixingPreset(Dir.file("p.ini"), P);
        EXPECT_EQ(P.Name, C.ExpectName);
        EXPECT_EQ(P.InputChannels, C.In);
        EXPECT_EQ(P.OutputChannels, C.Out);
        // An ASSERT, because the cell check below indexes the matrix. In "huge counts" the outputs
        // are held to 0, so there are no rows at all despite the large input count.
        ASSERT_EQ(int(P.MixingMatrix.size()), C.Out);
        for (const auto& Row : P.MixingMatrix) EXPECT_EQ(int(Row.size()), C.In);
        if (C.In > 0 && C.Out > 0) {
            EXPECT_FLOAT_EQ(P.MixingMatrix[0][0], C.Cell00);
        }
    }
    TMatrixMixingPreset Missing;
    // A missing file is reported by the return value, and the preset still holds usable defaults.
    EXPECT_FALSE(LoadMatrixMixingPreset(Dir.file("none.ini"), Missing));
    EXPECT_EQ(Missing.Name, "Unnamed");
}

TEST(PresetFiles, NewPresetName_RulesInTheirOrder) {
    // "default" is listed in lower case on purpose. The exact spelling "Default" is turned down as
    // NoName before the list is looked at, while "DEFAULT" gets past that rule and then matches
    // this entry, as names are compared without regard to case.
    std::vector<std::string> Listed = {"Studio", "default"};
    const auto NoFile = [](const std::string&) { return false; };
    struct Case {
        const char* Name;
        TNewPresetCheck Expect;
    };
    const Case Cases[] = {
        {"", TNewPresetCheck::NoName},       {"Default", TNewPresetCheck::NoName},
        {"DEFAULT", TNewPresetCheck::Exists}, {"studio", TNewPresetCheck::Exists},
        {"Live", TNewPresetCheck::Ok},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(CheckNewPresetName(C.Name, Listed, NoFile), C.Expect);
    }
    // The name is not listed here, but its file exists, which alone is enough to refuse it.
    EXPECT_EQ(CheckNewPresetName("Live", Listed, [](const std::string& N) { return N == "Live"; }), TNewPresetCheck::Exists);
    // Growing the list adds empty names and keeps the first two. "Live" matches none of them, so
    // the count alone decides the result.
    Listed.resize(kMaxPresetSlots);
    EXPECT_EQ(CheckNewPresetName("Live", Listed, NoFile), TNewPresetCheck::Ok);  // 250 listed: one more fits
    Listed.resize(kMaxPresetSlots + 1);
    EXPECT_EQ(CheckNewPresetName("Live", Listed, NoFile), TNewPresetCheck::NoFreeSlot);
}

TEST(PresetFiles, List_TakesIniFilesOnly) {
    lmx::test::TempFolder Dir;
    ASSERT_TRUE(lmx::test::writeFile(Dir.file("a.ini"), ""));
    ASSERT_TRUE(lmx::test::writeFile(Dir.file("b.INI"), ""));
    ASSERT_TRUE(lmx::test::writeFile(Dir.file("c.txt"), ""));
    // A folder whose name ends in .ini must not be taken for a preset.
    Dir.subdir("d.ini");
    std::vector<std::string> Files = ListPresetFiles(Dir.path());
    // A folder's entries come in no fixed order, so they are sorted before the comparison.
    std::sort(Files.begin(), Files.end());
    EXPECT_EQ(Files, (std::vector<std::string>{Dir.file("a.ini"), Dir.file("b.INI")}));
    EXPECT_TRUE(ListPresetFiles(Dir.file("missing")).empty());
}

TEST(MatrixMixingTexts, CellsSliderAndLevel) {
    struct Cell {
        double Value;
        const char* Text;
    };
    // The text has four significant digits, not four decimals: 1.23456 gives "1.235" but
    // 0.70710678 gives "0.7071". Trailing zeros are dropped.
    for (const Cell& C : {Cell{1, "1"}, Cell{0.5, "0.5"}, Cell{0.70710678, "0.7071"}, Cell{0, "0"}, Cell{1.23456, "1.235"}}) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(FormatMatrixCell(C.Value), C.Text);
    }
    struct Slider {
        int Value;
        const char* Cell;
        const char* Level;
    };
    // The slider counts thousandths, and the level is 20 * log10(value / 1000): 750 gives -2.499,
    // shown as -2.5 dB. At 999 the level is -0.009 dB, which must read "0.0 dB" without a minus
    // sign, and 0 needs a text of its own because its logarithm is not finite.
    for (const Slider& S : {Slider{500, "0.50", "-6.0 dB"}, Slider{1000, "1.00", "0.0 dB"}, Slider{1500, "1.50", "+3.5 dB"},
                            Slider{0, "0.00", "-inf dB"}, Slider{750, "0.75", "-2.5 dB"}, Slider{999, "1.00", "0.0 dB"}}) {
        SCOPED_TRACE(S.Value);
        EXPECT_EQ(MatrixSliderCellText(S.Value), S.Cell);
        EXPECT_EQ(MatrixSliderLevelText(S.Value), S.Level);
    }
    EXPECT_EQ(MatrixSliderValue(0.5), 500);
    EXPECT_EQ(MatrixSliderValue(0.0005), 0);     // half to even
    EXPECT_EQ(MatrixSliderValue(0.0015), 2);
    // The slider ends at 1500, so larger gains stop there, and negative ones stop at 0.
    EXPECT_EQ(MatrixSliderValue(7.0), 1500);
    EXPECT_EQ(MatrixSliderValue(-1.0), 0);
    // A cell may be typed with either decimal separator, and text that is no number counts as 0.
    EXPECT_DOUBLE_EQ(ParseMatrixCell("0,25"), 0.25);
    EXPECT_DOUBLE_EQ(ParseMatrixCell("0."), 0.0);
    EXPECT_DOUBLE_EQ(ParseMatrixCell("x"), 0.0);
}

TEST(MatrixMixingTexts, ChannelNames) {
    struct Case {
        const char* Text;
        const char* First;
        const char* Second;
    };
    // A pair around a slash is split and both halves keep the words before it. A last number set
    // off by a space is the first channel and counts up for the second, so "Input 12" leads to
    // "Input 13". The 5 in "Bus-5" follows a hyphen and is part of the name, so the channel number
    // is appended.
    const Case Cases[] = {
        {"Analog In 1/2", "Analog In 1", "Analog In 2"},
        {"L/R", "L", "R"},
        {"Input 7", "Input 7", "Input 8"},
        {"Input 12", "Input 12", "Input 13"},
        {"Out 3/4", "Out 3", "Out 4"},
        {"Mic", "Mic 1", "Mic 2"},
        {"Bus-5", "Bus-5 1", "Bus-5 2"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(GetChannelName(C.Text, 1), C.First);
        EXPECT_EQ(GetChannelName(C.Text, 2), C.Second);
    }
    // The arguments are the channel count and a position counted from 0, unlike GetChannelName,
    // which counts from 1. Index 9 of ten channels has no speaker name and falls back to "Channel
    // 10".
    EXPECT_EQ(SpeakerName(1, 0), "Mono");
    EXPECT_EQ(SpeakerName(6, 3), "LFE");
    EXPECT_EQ(SpeakerName(7, 6), "Side Right");
    EXPECT_EQ(SpeakerName(10, 9), "Channel 10");
}

TEST(EqualizerPresets, Save_WritesThreeSections_LoadLimitsAndDefaults) {
    lmx::test::TempFolder Dir;
    const std::string File = Dir.file("Rock.ini");
    TEqualizerPreset P;
    P.Name = "Rock";
    P.Bandwith = 0.1f;
    P.Equalizer31 = 6;
    P.Equalizer16K = -3;
    ASSERT_TRUE(SaveEqualizerPreset(File, P));
    // The whole file is compared, so the order of sections and bands is fixed, and bands at 0 are
    // written too.
    EXPECT_EQ(lmx::test::readFile(File),
              Dos("[Equalizer preset]\nName=Rock\n[Bandwith]\nValue=0.100000001490116\n[Band]\n31 Hz=6\n62 Hz=0\n125 Hz=0\n"
              "250 Hz=0\n500 Hz=0\n1 KHz=0\n2 KHz=0\n4 KHz=0\n7 KHz=0\n11 KHz=0\n16 KHz=-3\n"));
    TEqualizerPreset Back;
    ASSERT_TRUE(LoadEqualizerPreset(File, Back));
    EXPECT_EQ(Back.Name, "Rock");
    EXPECT_EQ(Back.Bandwith, 0.1f);
    EXPECT_EQ(Back.Equalizer31, 6);
    EXPECT_EQ(Back.Equalizer16K, -3);

    // There is no [Equalizer preset] section, which leaves the name at its default. Bands are held
    // to -15..15 and the bandwidth to its maximum.
    ASSERT_TRUE(lmx::test::writeFile(File, "[Band]\n16 KHz=20\n31 Hz=-99\n62 Hz=zz\n[Bandwith]\nValue=1e9\n"));
    TEqualizerPreset Hostile;
    Hostile.Equalizer62 = 4;  // a key that does not parse keeps the current value
    LoadEqualizerPreset(File, Hostile);
    EXPECT_EQ(Hostile.Name, "Unnamed");
    EXPECT_EQ(Hostile.Equalizer16K, 15);
    EXPECT_EQ(Hostile.Equalizer31, -15);
    EXPECT_EQ(Hostile.Equalizer62, 4);
    EXPECT_EQ(Hostile.Bandwith, kEqualizerMaxBandwith);
}

TEST(EqualizerPresets, FindByValues_FirstMatchIgnoringEnabled) {
    // Presets 1 and 2 have equal values, so the search must settle on the lower index.
    std::vector<TEqualizerPreset> Presets(3);
    Presets[1].Equalizer1K = 3;
    Presets[2].Equalizer1K = 3;
    TEqualizerSettings S;
    S.Enabled = true;
    S.Equalizer1K = 3;
    EXPECT_EQ(FindEqualizerPresetIndexByValues(Presets, S), 1);
    // The bandwidth is part of the match: the bands still fit, but nothing is found any more.
    S.Bandwith = 2.1f;
    EXPECT_EQ(FindEqualizerPresetIndexByValues(Presets, S), -1);
    struct Case {
        float Bandwith;
        int Position;
        const char* Text;
    };
    // A position is a tenth of an octave, rounded half to even: 0.25 is 2.5 tenths and lands on 2,
    // whose text is then "0.2 oct.".
    for (const Case& C : {Case{2.0f, 20, "2 oct."}, Case{0.5f, 5, "0.5 oct."}, Case{0.1f, 1, "0.1 oct."}, Case{9.9f, 99, "9.9 oct."},
                          Case{0.25f, 2, "0.2 oct."}}) {
        SCOPED_TRACE(C.Position);
        EXPECT_EQ(EqualizerBandwithPosition(C.Bandwith), C.Position);
        EXPECT_EQ(EqualizerBandwithText(C.Position), C.Text);
        // The slider's position round-trips through the bandwidth it stands for.
        EXPECT_EQ(EqualizerBandwithPosition(static_cast<float>(C.Position / 10.0)), C.Position);
    }
}

}  // namespace
