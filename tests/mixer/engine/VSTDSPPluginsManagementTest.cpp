// The plug-in list and plug-in instances on a stream: a folder with a file
// that is no plug-in, a plug-in without a name, one with a vendor and
// Debian's LSP and Dragonfly modules gives the exact rows; applying hands
// stored values to the new instance and reads all of them back; removing and
// disabling take instances off and close their editors.
#include "AudioDevices.h"
#include "EngineTestSupport.h"
#include "VSTDSPPluginsManagement.h"

#include "TempDir.h"
#include "ThirdPartyPlugins.h"

#include "bass_vst.h"
#include "platform/vst2/host/Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace lanternmix;
namespace fs = std::filesystem;

namespace {

class Engine : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(InitializeAudioEngine());
        // LSP's framework cores stay mapped at exit, so their own leaks carry
        // their name (suppressed) instead of an unknown module's.
        const auto folder = fs::path(lmx::peers::kLspGraphEqualizerX16Stereo).parent_path();
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().filename().string().rfind(lmx::peers::kLspCorePrefix, 0) != 0) continue;
            std::string error;
            platform::vst2::host::Module::keepMapped(it->path().string(), error);
        }
    }
};
::testing::Environment* const gEngine = ::testing::AddGlobalTestEnvironment(new Engine);

struct Row {
    std::string caption, channels, name;
    bool operator<(const Row& o) const { return caption < o.caption; }
    bool operator==(const Row& o) const { return caption == o.caption && channels == o.channels && name == o.name; }
};

// What the plug-in itself says, read without the mixer's scan.
Row Expect(const std::string& file, const std::string& stem) {
    const DWORD h = BASS_VST_ChannelSetDSP(0, file.c_str(), 0, 0);
    EXPECT_NE(h, 0u) << file;
    BASS_VST_INFO info{};
    BASS_VST_GetInfo(h, &info);
    BASS_VST_ChannelRemoveDSP(0, h);
    const std::string name = info.effectName[0] ? std::string(info.effectName) : stem;
    const std::string vendor = info.vendorName;
    return {vendor.empty() ? name : name + " by " + vendor, std::to_string(info.chansIn), name};
}

class PluginFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_symlink(LMX_NOT_A_PLUGIN, dir.file("NotAPlugin.so"));
        fs::create_symlink(LMX_MIXER_NAMELESS, dir.file("Nameless.so"));
        fs::create_symlink(LMX_VST2_FIXTURE, dir.file("FixtureGain.so"));
        fs::create_symlink(lmx::peers::kDragonflyRoomReverb, dir.file("DragonflyRoomReverb-vst.so"));
        fs::create_symlink(lmx::peers::kLspGraphEqualizerX16Stereo, dir.file("graph-equalizer-x16-stereo.so"));
        fs::create_directory(dir.file("folder.so"));
        std::ofstream(dir.file("readme.txt")) << "not a module";
        std::ofstream(dir.file("empty.so"));
    }
    lmx::peer::TempDir dir{"lmx-plugins"};
};

TEST_F(PluginFolder, Scan_ListsLoadablePluginsWithTheirCaptionsAndChannels) {
    TVSTDSPPluginList list;
    ScanVSTDSPPlugins(dir.path(), list);
    std::vector<Row> got;
    for (const auto& r : list) {
        got.push_back({r.Caption, r.ChannelsSupported, r.Plugin->Name});
        EXPECT_EQ(fs::path(r.Plugin->FileName).parent_path(), fs::path(dir.path()));
    }
    std::vector<Row> want = {{"Nameless", "1", "Nameless"},
                             {"Fixture Gain by Lanternmix", "2", "Fixture Gain"},
                             Expect(lmx::peers::kDragonflyRoomReverb, "DragonflyRoomReverb-vst"),
                             Expect(lmx::peers::kLspGraphEqualizerX16Stereo, "graph-equalizer-x16-stereo")};
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    for (const auto& w : want) EXPECT_FALSE(w.caption.empty());

    ScanVSTDSPPlugins(dir.file("missing"), list);
    EXPECT_TRUE(list.empty());
}

TEST_F(PluginFolder, ApplyWritesStoredValuesAndReadsThemBack_RemoveAndDisableTakeInstancesOff) {
    lmx::mixertest::RecordingMessages messages;
    SetMessageService(&messages);
    TVSTDSPPluginList list;
    ScanVSTDSPPlugins(dir.path(), list);
    auto find = [&](const std::string& name) -> TVSTDSPPlugin* {
        for (auto& r : list)
            if (r.Plugin->Name == name) return r.Plugin.get();
        return nullptr;
    };
    TVSTDSPPlugin* gain = find("Fixture Gain");
    TVSTDSPPlugin* nameless = find("Nameless");
    TVSTDSPPlugin* reverb = find(Expect(lmx::peers::kDragonflyRoomReverb, "").name);
    ASSERT_TRUE(gain && nameless && reverb);

    TOutputAudioDeviceStream out;
    out.DeviceType = dtNULL;
    out.Enable();
    ASSERT_TRUE(out.GetEnabled());
    EXPECT_FALSE(gain->Remove(out));  // not applied: false, nothing changes

    // A record read from a state file: two stored values for the nameless plug-in.
    auto stored = std::make_unique<TVSTDSPPluginAssigned>();
    stored->Name = "Nameless";
    stored->Params = {0.25f, 0.75f};
    out.VSTDSPs.push_back(std::move(stored));
    ASSERT_TRUE(nameless->Apply(out));
    ASSERT_EQ(out.VSTDSPs.size(), 1u);
    TVSTDSPPluginAssigned& inst = *out.VSTDSPs[0];
    EXPECT_NE(inst.Handle, 0u);
    EXPECT_EQ(inst.Target, nameless);
    EXPECT_EQ(BASS_VST_GetParam(inst.Handle, 0), 0.25f);
    EXPECT_EQ(BASS_VST_GetParam(inst.Handle, 1), 0.75f);
    EXPECT_EQ(inst.Params, (TVSTDSPPluginParams{0.25f, 0.75f}));

    // A plug-in with more parameters than stored: the stored ones are written,
    // then every value is read.
    auto partial = std::make_unique<TVSTDSPPluginAssigned>();
    partial->Name = reverb->Name;
    partial->Params = {0.1f, 0.2f, 0.3f, 0.4f};
    out.VSTDSPs.push_back(std::move(partial));
    ASSERT_TRUE(reverb->Apply(out));
    TVSTDSPPluginAssigned& rev = *out.FindVSTDSPPlugin(reverb);
    const int count = BASS_VST_GetParamCount(rev.Handle);
    ASSERT_GT(count, 4);
    ASSERT_EQ(rev.Params.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(rev.Params[i], BASS_VST_GetParam(rev.Handle, i));

    ASSERT_TRUE(gain->Apply(out));
    ASSERT_EQ(out.VSTDSPs.size(), 3u);
    const THandle gainHandle = out.FindVSTDSPPlugin(gain)->Handle;
    EXPECT_TRUE(gain->Remove(out));
    EXPECT_EQ(out.FindVSTDSPPlugin(gain), nullptr);
    EXPECT_EQ(out.VSTDSPs.size(), 2u);
    BASS_VST_INFO gone{};
    EXPECT_FALSE(BASS_VST_GetInfo(gainHandle, &gone));

    const std::vector<unsigned> live = {out.VSTDSPs[1]->Handle, out.VSTDSPs[0]->Handle};
    out.Disable();
    EXPECT_TRUE(out.VSTDSPs.empty());
    EXPECT_EQ(messages.closedEditors, live);  // last to first
    SetMessageService(nullptr);
}

}  // namespace
