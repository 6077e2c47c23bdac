// Device state sections and the INI store under them: key-by-key round trips
// of every stream type, the version-1 form, "End of list", defaults for
// missing or broken values, bounded counts, plug-in chunks as base64 (a
// table of values that are left out), and the earlier section name of ASIO
// output mono channels.
#include "DeviceState.h"
#include "IniFile.h"
#include "VSTDSPPluginsManagement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

using namespace lanternmix;

namespace {

// Builds the text of one input stream's section. The version goes in first because LoadState picks
// the form of the routes by it: 2 reads the numbered keys written here, 1 reads a single route
// without IDs in its keys, and 3 reads none. Without the 2, a reload could not be relied on to
// bring the routes back.
TIniFile Saved(TInputAudioDeviceStream& s) {
    TIniFile f;
    f.WriteInteger("Global", "Version", 2);
    s.SaveState(f, true);
    return f;
}

// Reading and rewriting are checked on one store, so the final text shows both what an edit
// changes and what it leaves alone.
TEST(IniFileTest, CaseInsensitiveNamesFirstEqualsAndUntouchedLines) {
    TIniFile f;
    // The line ends are mixed on purpose (CRLF and bare LF). ToText writes CRLF throughout and
    // puts a blank line before a section that has text above it.
    f.LoadFromText("; head\r\n[Sect]\r\nKey = a=b \r\n# note\r\nOther=1\r\n[Two]\nx=,5\n");
    // The split is at the first "=", with blanks trimmed on both sides: "Key = a=b " gives the key
    // "Key" and the value "a=b".
    EXPECT_EQ(f.ReadString("sect", "KEY", "?"), "a=b");
    EXPECT_TRUE(f.SectionExists("SECT"));
    EXPECT_EQ(f.ReadInteger("Sect", "Other", 0), 1);
    // A comma counts as the decimal sign and the digit before it may be missing, so ",5" reads as
    // 0.5.
    EXPECT_EQ(f.ReadFloat("two", "x", 0.0), 0.5);
    EXPECT_EQ(f.ReadInteger("Sect", "Key", 7), 7);  // not a number: the default
    // Found in another case, the line keeps its place and its spelling "Other"; only the value
    // changes.
    f.WriteString("SECT", "other", "2");
    f.WriteString("Two", "y", "z");
    // Values that were not written keep their text: "x=,5" stays as it was and is not turned into
    // 0.5. The blanks around the "=" of "Key" are dropped, and the new key "y" goes to the end of
    // its section.
    EXPECT_EQ(f.ToText(), "; head\r\n\r\n[Sect]\r\nKey=a=b\r\n# note\r\nOther=2\r\n\r\n[Two]\r\nx=,5\r\ny=z\r\n");
}

TEST(IniFileTest, RealsWrittenWithADotWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because the next setlocale call may overwrite the buffer the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; then the check still runs in "C"
    TIniFile f;
    f.WriteFloat("S", "v", 0.1);
    // This number has an exact binary form and ten digits, so a grouping sign, a decimal comma or
    // a cut to six digits would each show in the text.
    f.WriteFloat("S", "w", 1234567.125);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(f.ReadString("S", "v", ""), "0.1");
    EXPECT_EQ(f.ReadString("S", "w", ""), "1234567.125");
    struct Case {
        const char* text;
        double value;
    };
    // Both decimal signs are read. Text that is no number, empty text, a value too large for a
    // double (1e999) and "nan" all give the caller's default, so no infinity or NaN reaches a
    // stream.
    for (const Case c : {Case{"1.5", 1.5}, Case{"1,5", 1.5}, Case{"-2", -2.0}, Case{"x", 9.0}, Case{"", 9.0},
                         Case{"1e999", 9.0}, Case{"nan", 9.0}}) {
        SCOPED_TRACE(c.text);
        f.WriteString("S", "r", c.text);
        EXPECT_EQ(f.ReadFloat("S", "r", 9.0), c.value);
    }
}

// Fills a stream with values picked so that a lost or swapped key shows up. Of the two plug-ins
// one has parameters and a chunk and the other neither; of the two routes one has a matrix and the
// other only an ID. No stream is enabled here, so these tests need no device.
void Configure(TInputAudioDeviceStream& in) {
    in.ID = "Input: WASAPI lm_src.monitor";
    in.Name = "Loop";
    in.SampleRate = 48000;
    in.Channels = 2;
    in.BitDepth = abd24bit;
    in.Volume = 0.75f;
    in.Muted = true;
    in.SoloState = adssSoloing;
    in.EqualizerSettings->Enabled = true;
    in.EqualizerSettings->Bandwith = 1.25f;
    in.EqualizerSettings->Equalizer2K = -6;
    in.EqualizerSettings->Equalizer31 = 4;
    auto p = std::make_unique<TVSTDSPPluginAssigned>();
    p->Name = "Fixture Gain";
    p->Params = {0.25f, 0.5f};
    // The zero byte, the 0xff and the "=" would break code that handled the chunk as a C string or
    // as plain INI text. In base64 the five bytes are "TAD/PYA=".
    p->Chunk = {'L', 0, 0xff, '=', 0x80};
    in.VSTDSPs.push_back(std::move(p));
    auto q = std::make_unique<TVSTDSPPluginAssigned>();
    q->Name = "Second";
    in.VSTDSPs.push_back(std::move(q));
    in.DeviceRecording.FileName = "/music/take.wav";
    in.DeviceRecording.SampleRate = 96000;
    in.DeviceRecording.Channels = -1;
    in.DeviceRecording.BitDepth = abd16bit;
    in.DeviceRecording.BitRate = 192;
    in.DeviceRecording.EncodingPresetType = eptFLAC;
    TOutputChannel r;
    r.OutputDeviceID = "Output: DS lmx_file";
    CreateMixingMatrix(r.MixingMatrix, 2, 6);
    GetUpDownMixingMatrix(r.MixingMatrix, 2, 6);
    // Row 3 is output channel 3 and cell 1 is input channel 1. The 2 to 6 table has 0.5 there, so
    // reading back 0.3 proves that the stored cell was used and not a freshly made table.
    r.MixingMatrix[3][1] = 0.3f;
    r.MixingMatrixEnabled = true;
    r.MixingMatrixFaded = false;
    in.OutputChannels.push_back(r);
    TOutputChannel bare;
    bare.OutputDeviceID = "Output: WASAPI lm_out";
    in.OutputChannels.push_back(bare);
    in.OutputMonitorDeviceID = "Output: WASAPI lm_out";
}

// Compares the whole key list in order, then single values, then a reload. Names and order are the
// file format: a renamed key would lose that setting in files already saved.
TEST(DeviceStateTest, Input_WritesEveryKeyInOrder_AndReadsBackKeyByKey) {
    TInputAudioDeviceStream in;
    Configure(in);
    TIniFile f = Saved(in);
    const std::string s = in.ID;
    std::vector<std::string> want = {"Output device ID 0", "Mixing matrix enabled Output: DS lmx_file",
                                     "Mixing matrix faded Output: DS lmx_file",
                                     "Mixing matrix input chanels Output: DS lmx_file",
                                     "Mixing matrix output chanels Output: DS lmx_file"};
    // One key for each cell, output row first and input second: 6 rows of 2 cells make 12 keys.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 2; ++c)
            want.push_back("Matrix-" + std::to_string(r) + "-" + std::to_string(c) + "-Output: DS lmx_file");
    // The second route has no matrix, yet its two count keys are still expected; only the
    // "Matrix-" keys are absent.
    for (const char* k : {"Output device ID 1", "Mixing matrix enabled Output: WASAPI lm_out",
                          "Mixing matrix faded Output: WASAPI lm_out", "Mixing matrix input chanels Output: WASAPI lm_out",
                          "Mixing matrix output chanels Output: WASAPI lm_out", "Output monitor device ID",
                          "Display name", "Enabled", "Sample rate", "Channels", "Bit depth", "Volume", "Muted",
                          "Solo state", "EQ enabled", "EQ bandwith", "EQ 31", "EQ 62", "EQ 125", "EQ 250", "EQ 500",
                          "EQ 1K", "EQ 2K", "EQ 4K", "EQ 7K", "EQ 11K", "EQ 16K", "VST DSP plugin 0",
                          "VST DSP plugin 0 - Activate", "VST DSP plugin 0 - Param count", "VST DSP plugin 0 - Param 0",
                          "VST DSP plugin 0 - Param 1", "VST DSP plugin 1", "VST DSP plugin 1 - Activate",
                          "VST DSP plugin 1 - Param count", "VST DSP plugin 2", "Recording file name",
                          "Recording sample rate", "Recording channels", "Recording bit depth", "Recording bit rate",
                          "Recording encoding format"})
        want.push_back(k);
    // The first plug-in's chunk follows its parameters (the second has none).
    want.insert(std::find(want.begin(), want.end(), "VST DSP plugin 1"), "VST DSP plugin 0 - Chunk");
    EXPECT_EQ(f.ReadSection(s), want);
    // The list has no count of its own. It ends with this mark at the index after the last
    // plug-in, here 2 after plug-ins 0 and 1.
    EXPECT_EQ(f.ReadString(s, "VST DSP plugin 2", ""), "End of list");
    EXPECT_EQ(f.ReadString(s, "Mixing matrix input chanels Output: DS lmx_file", ""), "2");
    EXPECT_EQ(f.ReadString(s, "Mixing matrix output chanels Output: DS lmx_file", ""), "6");
    EXPECT_EQ(f.ReadString(s, "Mixing matrix output chanels Output: WASAPI lm_out", ""), "0");
    // The float nearest to 0.3, written with 15 significant digits. That is enough for the same
    // float to come back, which the exact matrix comparison further down relies on.
    EXPECT_EQ(f.ReadString(s, "Matrix-3-1-Output: DS lmx_file", ""), "0.300000011920929");
    // Enum values are stored as their numbers, so reordering the members of such an enum would
    // change what saved files mean.
    EXPECT_EQ(f.ReadString(s, "Bit depth", ""), "1");
    EXPECT_EQ(f.ReadString(s, "Solo state", ""), "2");
    EXPECT_EQ(f.ReadString(s, "Recording encoding format", ""), "2");
    EXPECT_EQ(f.ReadString(s, "VST DSP plugin 0 - Activate", ""), "0");
    EXPECT_EQ(f.ReadString(s, "VST DSP plugin 0 - Chunk", ""), "TAD/PYA=");

    TInputAudioDeviceStream back;
    // The ID must be set before loading, since it names the section that is read.
    back.ID = in.ID;
    back.LoadState(f, true);
    EXPECT_EQ(back.Name, "Loop");
    EXPECT_FALSE(back.Start);
    EXPECT_EQ(back.SampleRate, 48000);
    EXPECT_EQ(back.BitDepth, abd24bit);
    EXPECT_EQ(back.Volume, 0.75f);
    EXPECT_TRUE(back.Muted);
    EXPECT_EQ(back.SoloState, adssSoloing);
    EXPECT_EQ(back.EqualizerSettings->Equalizer2K, -6);
    EXPECT_EQ(back.EqualizerSettings->Bandwith, 1.25f);
    ASSERT_EQ(back.VSTDSPs.size(), 2u);
    EXPECT_EQ(back.VSTDSPs[0]->Params, (TVSTDSPPluginParams{0.25f, 0.5f}));
    EXPECT_EQ(back.VSTDSPs[0]->Chunk, (TVSTDSPPluginChunk{'L', 0, 0xff, '=', 0x80}));
    EXPECT_TRUE(back.VSTDSPs[1]->Chunk.empty());
    EXPECT_EQ(back.VSTDSPs[1]->Name, "Second");
    // Loading restores only the description of a plug-in. The handle stays 0 because no instance
    // is created by LoadState.
    EXPECT_EQ(back.VSTDSPs[1]->Handle, 0u);
    ASSERT_EQ(back.OutputChannels.size(), 2u);
    EXPECT_EQ(back.OutputChannels[0].MixingMatrix, in.OutputChannels[0].MixingMatrix);
    EXPECT_TRUE(back.OutputChannels[0].MixingMatrixEnabled);
    EXPECT_FALSE(back.OutputChannels[0].MixingMatrixFaded);
    EXPECT_TRUE(back.OutputChannels[1].MixingMatrix.empty());
    // Likewise a route comes back with the ID of its output but without a pointer to that output's
    // stream.
    EXPECT_EQ(back.OutputChannels[1].OutputAudioDeviceStream, nullptr);
    EXPECT_EQ(back.OutputMonitorDeviceID, "Output: WASAPI lm_out");
    EXPECT_EQ(back.DeviceRecording.EncodingPresetType, eptFLAC);
    // The value -1 is legal for the recording channels and survives the trip, unlike 77 in the
    // out-of-range test, which becomes 2.
    EXPECT_EQ(back.DeviceRecording.Channels, -1);
    // Saved again, the section is the same text.
    EXPECT_EQ(Saved(back).ToText(), f.ToText());
}

// An empty plug-in list still writes its end mark, at index 0. The second half loads from a store
// that holds nothing, so each value checked there is a default.
TEST(DeviceStateTest, Output_NoPlugins_EndOfListAtZero_AndDefaultsOfAnEmptySection) {
    TOutputAudioDeviceStream out;
    out.ID = "Output: DS lmx_file";
    TIniFile f;
    out.SaveState(f);
    EXPECT_EQ(f.ReadString(out.ID, "VST DSP plugin 0", ""), "End of list");
    TOutputAudioDeviceStream back;
    back.ID = out.ID;
    back.LoadState(f);
    EXPECT_TRUE(back.VSTDSPs.empty());

    // The default rate is a global that is read at the time of the load. It is changed for this
    // one load and set back to 44100 before the checks, so that other tests do not see 96000.
    DefaultSampleRate = 96000;
    TIniFile empty;
    TOutputAudioDeviceStream fresh;
    fresh.ID = "nothing here";
    // A rate that is not the default, set beforehand, shows that a missing key overwrites the
    // field and does not leave the old value in place.
    fresh.SampleRate = 22050;
    fresh.LoadState(empty);
    DefaultSampleRate = 44100;
    EXPECT_EQ(fresh.SampleRate, 96000);
    // A device whose server runs at one rate (JACK) defaults to that rate.
    TOutputAudioDeviceStream jack;
    jack.ID = "nothing here";
    // The global is 44100 again by now, so the 48000 expected below does not come from it.
    jack.ServerSampleRate = 48000;
    jack.LoadState(empty);
    EXPECT_EQ(jack.SampleRate, 48000);
    EXPECT_EQ(fresh.DeviceRecording.EncodingPresetType, eptWAV);
    EXPECT_EQ(fresh.DeviceRecording.BitDepth, abd32bitfloat);
    EXPECT_EQ(fresh.DeviceRecording.BitRate, 320);
}

TEST(DeviceStateTest, VersionOne_OneRouteWithoutIdsInTheKeys) {
    TIniFile f;
    // No "faded" key is given, which is why the route is expected to have it on by default. The
    // cell "0,5" is row 0, cell 1, so the matrix reads {1, 0.5}, {0, 1}.
    f.LoadFromText(
        "[Global]\nVersion=1\n[Input: DS lmx_in]\nOutput device ID=Output: DS lmx_file\n"
        "Mixing matrix enabled=1\nMixing matrix input chanels=2\nMixing matrix output chanels=2\n"
        "Matrix-0-0=1\nMatrix-0-1=0,5\nMatrix-1-0=0\nMatrix-1-1=1\nOutput monitor device ID=Output: DS m\n");
    TInputAudioDeviceStream in;
    in.ID = "Input: DS lmx_in";
    in.LoadState(f, true);
    ASSERT_EQ(in.OutputChannels.size(), 1u);
    EXPECT_EQ(in.OutputChannels[0].OutputDeviceID, "Output: DS lmx_file");
    EXPECT_TRUE(in.OutputChannels[0].MixingMatrixEnabled);
    EXPECT_TRUE(in.OutputChannels[0].MixingMatrixFaded);
    EXPECT_EQ(in.OutputChannels[0].MixingMatrix, (TBASSMixingMatrix{{1.0f, 0.5f}, {0.0f, 1.0f}}));
    EXPECT_EQ(in.OutputMonitorDeviceID, "Output: DS m");
    in.OutputChannels.clear();
    // Another version reads no route and no monitor key.
    f.WriteInteger("Global", "Version", 3);
    // A new stream is used so that routes left from the first load cannot hide or fake the result.
    TInputAudioDeviceStream other;
    other.ID = in.ID;
    other.LoadState(f, true);
    EXPECT_TRUE(other.OutputChannels.empty());
    EXPECT_TRUE(other.OutputMonitorDeviceID.empty());
}

TEST(DeviceStateTest, OutOfRangeValues_AreBoundedOrFallBackToDefaults) {
    TIniFile f;
    // Each number here is one that would give a huge allocation, a bad enum value or a useless
    // setting if taken as it stands. Route O has a negative count, and route Q has counts that are
    // merely too large.
    f.LoadFromText(
        "[Global]\nVersion=2\n[S]\nSample rate=99999999\nChannels=1000000\nBit depth=9\nVolume=1e30\n"
        "Solo state=-4\nEQ 1K=400\nEQ bandwith=-1\nVST DSP plugin 0=P\nVST DSP plugin 0 - Param count=2000000000\n"
        "Output device ID 0=O\nMixing matrix input chanels O=1000000\nMixing matrix output chanels O=-5\n"
        "Output device ID 1=Q\nMixing matrix input chanels Q=99\nMixing matrix output chanels Q=99\n"
        "Recording channels=77\nRecording encoding format=99\nRecording bit depth=-1\nRecording sample rate=0\n");
    TInputAudioDeviceStream in;
    in.ID = "S";
    in.LoadState(f, true);
    EXPECT_EQ(in.SampleRate, DefaultSampleRate);
    EXPECT_EQ(in.Channels, 2);
    EXPECT_EQ(in.BitDepth, abd32bitfloat);
    EXPECT_EQ(in.Volume, 1.0f);
    EXPECT_EQ(in.SoloState, adssNone);
    // A gain that is too high is cut to 15, whereas a sample rate that is too high is dropped for
    // the default.
    EXPECT_EQ(in.EqualizerSettings->Equalizer1K, 15);
    EXPECT_EQ(in.EqualizerSettings->Bandwith, 2.0f);
    ASSERT_EQ(in.VSTDSPs.size(), 1u);
    // Declared far beyond what the section holds: bounded by its lines.
    EXPECT_EQ(in.VSTDSPs[0]->Params.size(), f.ReadSection("S").size());
    ASSERT_EQ(in.OutputChannels.size(), 2u);
    EXPECT_TRUE(in.OutputChannels[0].MixingMatrix.empty());
    // The outer size is the number of outputs, so 99 declared outputs are cut to
    // kMaxMatrixChannels rows, while the negative count of route O gives no matrix at all.
    EXPECT_EQ(in.OutputChannels[1].MixingMatrix.size(), static_cast<std::size_t>(kMaxMatrixChannels));
    EXPECT_EQ(in.DeviceRecording.Channels, 2);
    EXPECT_EQ(in.DeviceRecording.EncodingPresetType, eptWAV);
    EXPECT_EQ(in.DeviceRecording.BitDepth, abd32bitfloat);
    EXPECT_EQ(in.DeviceRecording.SampleRate, 44100);
    in.OutputChannels.clear();
}

// The sum of all parameter counts in a section may not exceed its number of key lines, so a small
// file cannot ask for a lot of memory. Bounding each plug-in alone would not do: 256 of them could
// each claim the full number.
TEST(DeviceStateTest, DeclaredParameterCounts_AreBoundedTogetherByTheSectionsLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> counts;
    };
    // Two lines for each plug-in, so the 256 of them make 512 lines.
    std::string many = "[S]\n";
    for (int i = 0; i < 256; ++i)
        many += "VST DSP plugin " + std::to_string(i) + "=P\nVST DSP plugin " + std::to_string(i) + " - Param count=10000\n";
    // Works out the expected counts by the rule of a shared budget: the first plug-in gets
    // min(10000, 512) = 512, which leaves 0 for the other 255.
    std::vector<std::size_t> manyCounts;
    std::size_t lines = 512;
    for (int i = 0; i < 256; ++i) {
        const std::size_t n = std::min<std::size_t>(10000, lines);
        manyCounts.push_back(n);
        lines -= n;
    }
    // In the third row the section has 4 lines. The first plug-in asks for 5 and gets 4, and the
    // second asks for 5 and gets 0. It stays in the list all the same, with no parameters.
    const Case cases[] = {
        {"values stored for every declared one",
         "[S]\nVST DSP plugin 0=P\nVST DSP plugin 0 - Param count=2\nVST DSP plugin 0 - Param 0=0.5\n"
         "VST DSP plugin 0 - Param 1=0.25\n",
         {2}},
        {"a few missing values read as 0 within the lines",
         "[S]\nVST DSP plugin 0=P\nVST DSP plugin 0 - Param count=3\nVST DSP plugin 0 - Param 2=1\n",
         {3}},
        {"the first declaration takes the lines, later ones what is left",
         "[S]\nVST DSP plugin 0=P\nVST DSP plugin 0 - Param count=5\nVST DSP plugin 1=Q\n"
         "VST DSP plugin 1 - Param count=5\n",
         {4, 0}},
        {"256 declarations of 10 000 values in a few kilobytes", many, manyCounts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile f;
        f.LoadFromText(c.text);
        TInputAudioDeviceStream in;
        in.ID = "S";
        in.LoadState(f, false);
        // The sizes must agree before the loop below indexes both lists.
        ASSERT_EQ(in.VSTDSPs.size(), c.counts.size());
        for (std::size_t i = 0; i < c.counts.size(); ++i) EXPECT_EQ(in.VSTDSPs[i]->Params.size(), c.counts[i]) << i;
    }
    // Values that are there are read, missing ones are 0.
    TIniFile f;
    f.LoadFromText(cases[1].text);
    TInputAudioDeviceStream in;
    in.ID = "S";
    in.LoadState(f, false);
    // Only parameter 2 is in the file. It keeps its index, and the gaps before it are filled with
    // 0 instead of the value moving up to the front.
    EXPECT_EQ(in.VSTDSPs[0]->Params, (std::vector<float>{0.0f, 0.0f, 1.0f}));
}

TEST(DeviceStateTest, ChunkValues_ReadWhenCanonicalBase64WithinTheBound_ElseLeftOutWithTheParametersKept) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t size;  ///< bytes read; 0: no chunk
    };
    // 3 bytes per 4 characters; "AA==" ends the text with one byte more.
    const std::size_t bound = kMaxStatePluginChunkBytes;
    // The groups of four hold bound - 1 bytes and the ending one more, which meets the bound
    // exactly only if it leaves 1 when divided by 3. With a bound of 4, for example, "AAAA" and
    // "AA==" give 3 + 1 bytes. A new value for the constant with another remainder needs another
    // ending here.
    std::string atBound((bound - 1) / 3 * 4, 'A');
    atBound += "AA==";
    const std::string section = "Output: DS lmx_file";
    // "TAD/PYB=" differs from the good text only in bits that no byte uses. A lenient decoder
    // would drop them and accept two texts for the same bytes; here just the canonical one is
    // read. The last row decodes to (bound / 3 + 1) * 3 bytes, which is always more than the
    // bound.
    const Case cases[] = {
        {"five bytes", "TAD/PYA=", 5},
        {"empty", "", 0},
        {"blanks only", "   ", 0},
        {"not base64", "TAD/PYA*", 0},
        {"cut short", "TAD/PYA", 0},
        {"padding inside", "TA==PYA=", 0},
        {"bits past the last byte", "TAD/PYB=", 0},
        {"exactly the bound", atBound, bound},
        {"one group past the bound", std::string((bound / 3 + 1) * 4, 'A'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile f;
        f.WriteString(section, "VST DSP plugin 0", "P");
        f.WriteInteger(section, "VST DSP plugin 0 - Param count", 2);
        f.WriteFloat(section, "VST DSP plugin 0 - Param 0", 0.5);
        f.WriteFloat(section, "VST DSP plugin 0 - Param 1", 0.25);
        f.WriteString(section, "VST DSP plugin 0 - Chunk", c.text);
        f.WriteString(section, "VST DSP plugin 1", "End of list");
        TOutputAudioDeviceStream out;
        out.ID = section;
        out.LoadState(f);
        ASSERT_EQ(out.VSTDSPs.size(), 1u);
        // The same parameters are expected in every row, whether the chunk is read or refused: a
        // bad chunk must not cost the user the values stored beside it.
        EXPECT_EQ(out.VSTDSPs[0]->Params, (TVSTDSPPluginParams{0.5f, 0.25f}));
        EXPECT_EQ(out.VSTDSPs[0]->Chunk.size(), c.size);
    }
}

// All saves go into one store, as when a preset is saved over itself. A key that is merely not
// written would stay from the save before, so SaveState has to remove it.
TEST(DeviceStateTest, AnOutputsSecondSave_DropsTheChunkOfAPluginThatHasNoneNowOrOnePastTheBound) {
    TOutputAudioDeviceStream out;
    out.ID = "Output: DS lmx_file";
    auto p = std::make_unique<TVSTDSPPluginAssigned>();
    p->Name = "With chunk";
    p->Chunk = {1, 2, 3};
    out.VSTDSPs.push_back(std::move(p));
    TIniFile f;
    out.SaveState(f);
    // The bytes 1, 2, 3 fill one whole group, so the text has no padding.
    EXPECT_EQ(f.ReadString(out.ID, "VST DSP plugin 0 - Chunk", ""), "AQID");
    // Another plug-in at the same index, without a chunk: none is kept for it.
    out.VSTDSPs[0]->Name = "Without";
    // The index stays 0, so the old chunk key would now belong to the plug-in "Without" and be
    // loaded into it.
    out.VSTDSPs[0]->Chunk.clear();
    out.SaveState(f);
    EXPECT_FALSE(f.ValueExists(out.ID, "VST DSP plugin 0 - Chunk"));
    // Nor for one whose chunk the reader would refuse.
    out.VSTDSPs[0]->Chunk.assign(kMaxStatePluginChunkBytes + 1, 0x5a);
    // One byte over the bound is left out at the time of writing. The key is absent afterwards,
    // not present with a cut or an empty value.
    out.SaveState(f);
    EXPECT_FALSE(f.ValueExists(out.ID, "VST DSP plugin 0 - Chunk"));
    TOutputAudioDeviceStream back;
    back.ID = out.ID;
    back.LoadState(f);
    ASSERT_EQ(back.VSTDSPs.size(), 1u);
    EXPECT_TRUE(back.VSTDSPs[0]->Chunk.empty());
}

// Three cases in turn: only the earlier section exists, a save writes under the new ID alone, and
// with both present the new one wins.
TEST(DeviceStateTest, OutputMonoChannel_WritesItsOwnId_ReadsTheEarlierOneWhenItsOwnIsMissing) {
    TOutputAudioDeviceStreamASIOChannel mono;
    mono.ID = "Input: ASIO JACK 1 playback_1 srv";
    mono.LegacyID = "Output: ASIO JACK 1 playback_1 srv";
    TIniFile old;
    // This store has no section under mono.ID, so the 0.5 can only come from LegacyID.
    old.WriteInteger(mono.LegacyID, "Channels", 1);
    old.WriteFloat(mono.LegacyID, "Volume", 0.5);
    mono.LoadState(old);
    EXPECT_EQ(mono.Volume, 0.5f);
    TIniFile now;
    mono.Volume = 0.25f;
    mono.SaveState(now);
    EXPECT_TRUE(now.SectionExists(mono.ID));
    EXPECT_FALSE(now.SectionExists(mono.LegacyID));
    // The two volumes differ, so a result of 0.9 would mean that the old section had been
    // preferred or merged in.
    now.WriteFloat(mono.LegacyID, "Volume", 0.9);  // a stale section of an earlier build
    TOutputAudioDeviceStreamASIOChannel back;
    back.ID = mono.ID;
    back.LegacyID = mono.LegacyID;
    back.LoadState(now);
    EXPECT_EQ(back.Volume, 0.25f);
}

// As with the chunks, the second save goes into a store that still holds the keys of the first.
// Had "Output device ID 1" stayed, the loader would bring the removed route back.
TEST(DeviceStateTest, ASecondSave_DropsRoutesRemovedSinceTheFirst) {
    TInputAudioDeviceStream in;
    Configure(in);
    TIniFile f = Saved(in);
    in.OutputChannels.pop_back();
    in.SaveState(f, true);
    TInputAudioDeviceStream back;
    back.ID = in.ID;
    back.LoadState(f, true);
    EXPECT_EQ(back.OutputChannels.size(), 1u);
    back.OutputChannels.clear();
    in.OutputChannels.clear();
}

}  // namespace
