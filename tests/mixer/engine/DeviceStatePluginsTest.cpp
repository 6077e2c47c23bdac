// Device state sections with live plug-ins whose state is a chunk (the
// fixture gain, whose chunk holds its gain, and the build's wrenfold.so,
// whose chunk holds its parameters, presets and editor): saved, read into a
// new stream and applied, the chunk comes back byte for byte and wins over
// the parameter values of the same file; a chunk key that is missing, no
// base64 or too large leaves the parameters in charge.
#include "AudioDevices.h"
#include "Base64.h"
#include "DeviceState.h"
#include "IniFile.h"
#include "VSTDSPPluginsManagement.h"

#include "bass_vst.h"

#include <gtest/gtest.h>

#include <string>

using namespace lanternmix;

namespace {

class Engine : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(InitializeAudioEngine()); }
};
::testing::Environment* const gEngine = ::testing::AddGlobalTestEnvironment(new Engine);

struct TPluginCase {
    const char* Label;
    const char* File;
    int Param;  ///< a parameter the chunk holds
};

/// A stream of the no-sound device, enabled, so plug-ins have a channel.
class TLiveStream {
public:
    TLiveStream() {
        Out.ID = "Output: DS lmx_state";
        Out.DeviceType = dtNULL;
        Out.Enable();
    }
    ~TLiveStream() { Out.StopAllVSTDSPs(); }
    TOutputAudioDeviceStream Out;
};

class DeviceStatePlugins : public ::testing::TestWithParam<TPluginCase> {
protected:
    void SetUp() override {
        Plugin.FileName = GetParam().File;
        Plugin.Name = GetParam().Label;
    }
    /// Saved from a live instance with the parameter at `Value`: the section's text.
    TIniFile SaveWith(float Value) {
        TLiveStream First;
        EXPECT_TRUE(First.Out.GetEnabled());
        EXPECT_TRUE(Plugin.Apply(First.Out));
        // An assertion in a function that returns a value: without the one
        // DSP the test stops here instead of reading past the list's end.
        if (First.Out.VSTDSPs.size() != 1u) {
            ADD_FAILURE() << "the stream holds " << First.Out.VSTDSPs.size() << " VST DSPs, not 1";
            return {};
        }
        const THandle H = First.Out.VSTDSPs[0]->Handle;
        EXPECT_TRUE(BASS_VST_SetParam(H, GetParam().Param, Value));
        DWORD Length = 0;
        const char* Bytes = BASS_VST_GetChunk(H, FALSE, &Length);
        EXPECT_NE(Bytes, nullptr);
        if (Bytes) Chunk.assign(Bytes, Bytes + Length);
        TIniFile File;
        First.Out.SaveState(File);
        return File;
    }
    TVSTDSPPlugin Plugin;
    TVSTDSPPluginChunk Chunk;  ///< the first instance's, when saved
};

TEST_P(DeviceStatePlugins, TheSavedChunkComesBackAndWinsOverTheParameters) {
    const int Param = GetParam().Param;
    TIniFile File = SaveWith(0.75f);
    const std::string S = "Output: DS lmx_state", K = "VST DSP plugin 0 - Chunk";
    ASSERT_FALSE(Chunk.empty());
    EXPECT_EQ(File.ReadString(S, K, ""), EncodeBase64(Chunk));
    // The same file, its parameter value changed by hand: the chunk, applied
    // after the parameters, brings the saved value back.
    File.WriteFloat(S, "VST DSP plugin 0 - Param " + std::to_string(Param), 0.25);
    TLiveStream Second;
    Second.Out.LoadState(File);
    ASSERT_EQ(Second.Out.VSTDSPs.size(), 1u);
    EXPECT_EQ(Second.Out.VSTDSPs[0]->Chunk, Chunk);
    ASSERT_TRUE(Plugin.Apply(Second.Out));
    const THandle H = Second.Out.VSTDSPs[0]->Handle;
    ASSERT_NE(H, 0u);
    EXPECT_NEAR(BASS_VST_GetParam(H, Param), 0.75f, 1e-6);
    EXPECT_TRUE(Second.Out.VSTDSPs[0]->StoredValues);
    DWORD Length = 0;
    const char* Bytes = BASS_VST_GetChunk(H, FALSE, &Length);
    ASSERT_NE(Bytes, nullptr);
    EXPECT_EQ(TVSTDSPPluginChunk(Bytes, Bytes + Length), Chunk);
}

TEST_P(DeviceStatePlugins, AChunkThatCannotBeReadLeavesTheParametersInCharge) {
    const int Param = GetParam().Param;
    const TIniFile Saved = SaveWith(0.75f);
    const std::string S = "Output: DS lmx_state", K = "VST DSP plugin 0 - Chunk";
    const std::string Good = Saved.ReadString(S, K, "");
    ASSERT_FALSE(Good.empty());
    struct TBad {
        const char* Label;
        std::string Text;  ///< empty: no key at all (a file of an earlier version)
    };
    const TBad Cases[] = {
        {"no key", ""},
        {"not base64", "%%" + Good.substr(2)},
        {"cut short", Good.substr(0, Good.size() - 1)},
        {"padding inside", "Zg==" + Good},
        {"over the bound", std::string((kMaxStatePluginChunkBytes / 3 + 1) * 4, 'A')},
    };
    for (const TBad& C : Cases) {
        SCOPED_TRACE(C.Label);
        TIniFile File = Saved;
        File.WriteFloat(S, "VST DSP plugin 0 - Param " + std::to_string(Param), 0.25);
        if (C.Text.empty())
            File.DeleteKey(S, K);
        else
            File.WriteString(S, K, C.Text);
        TLiveStream Second;
        Second.Out.LoadState(File);
        ASSERT_EQ(Second.Out.VSTDSPs.size(), 1u);
        EXPECT_TRUE(Second.Out.VSTDSPs[0]->Chunk.empty());
        ASSERT_TRUE(Plugin.Apply(Second.Out));
        EXPECT_NEAR(BASS_VST_GetParam(Second.Out.VSTDSPs[0]->Handle, Param), 0.25f, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Live, DeviceStatePlugins,
                         ::testing::Values(TPluginCase{"FixtureGain", LMX_VST2_FIXTURE, 0},
                                           TPluginCase{"Wrenfold", WRENFOLD_MODULE, 1}),
                         [](const auto& Info) { return std::string(Info.param.Label); });

}  // namespace
