// wrenfold inside Debian's Audacity 3.2, driven as a user's script drives it
// (mod-script-pipe) on a private X server with a private HOME: Audacity
// finds the module in our folder (VST_PATH) and registers it as an effect at
// its first start; a tone generated into a new track and run through
// wrenfold's scripted command comes out sample for sample as the test host
// makes it from the same exported tone; the effect's dialog, opened through
// its menu item's command, holds our editor, painted from its own UI thread
// at effEditGetRect's size; Gain's knob dragged up with XTest there and the
// dialog's Apply make the applied audio the default processing scaled by a
// gain above 1; Audacity's scripted Exit ends it with status 0 and no crash
// in its log.
//
// Audacity 3.2 passes no parameters to a real-time capable VST2 effect from
// a scripted command: "FnViriro4(stereo): Gain=0.75 Dry=1 Wet=0" (all nine
// named too) answers OK and comes out as the defaults do. So the scripted
// run uses the plug-in's defaults, which a fresh HOME guarantees.
//
// Audacity is not built with our sanitizers, and a module built with them
// ends any process that loads it without their runtime first ("ASan runtime
// does not come first in initial library list"): the test runs in the
// Release tree configured with LMX_BUILD_TESTS=ON and is skipped in the
// sanitizer tree.
#include "AudacityFixture.h"
#include "TempFolder.h"
#include "Wav.h"
#include "XvfbFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "XWindowTree.h" // last: Xlib's macros would clash with names included after it

namespace {

using namespace std::chrono_literals;
using lmx::peer::AudacityFixture;
using lmx::peer::Audio;
using lmx::test::XWindowTree;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

constexpr const char* kPluginName = "FN Viriro 4 (Stereo)";
// Audacity's project rate when nothing else is set.
constexpr int kRate = 44100;
// Gain's knob and its read-out on wrenfold's factory skin at 100 %.
constexpr int kGainX = 54, kGainY = 128, kGainReadoutY = 166;
// The dialog's Apply button: in its top bar (above the editor), this far
// from the dialog's right edge.
constexpr int kApplyFromRight = 49, kApplyY = 22;
// Audacity's script commands answer within seconds on an idle machine; a
// loaded 2-core one takes many times that.
constexpr auto kCommandLimit = 120s;

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return done();
}

/// The threads of process pid named name.
int threadsNamed(pid_t pid, const std::string& name)
{
    int n = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::string comm = readAll(task.path().string() + "/comm");
        while (!comm.empty() && comm.back() == '\n')
            comm.pop_back();
        n += comm == name;
    }
    return n;
}

/// Colours in a capture (painted, not one cleared colour).
std::size_t distinctColours(const Capture& c)
{
    std::vector<std::uint32_t> p = c.pixels;
    std::sort(p.begin(), p.end());
    return static_cast<std::size_t>(std::unique(p.begin(), p.end()) - p.begin());
}

/// The value of "key":"…" in the JSON object of list that holds needle, as
/// written (Audacity's replies hold one object per entry and write its
/// plug-in ids' backslashes as they are); empty when there is none.
std::string fieldNear(const std::string& list, const std::string& needle, const std::string& key)
{
    const std::size_t at = list.find(needle);
    if (at == std::string::npos)
        return {};
    const std::size_t start = list.rfind('{', at), end = list.find('}', at);
    const std::string object = list.substr(start, end - start);
    const std::string tag = "\"" + key + "\":\"";
    const std::size_t value = object.find(tag);
    if (value == std::string::npos)
        return {};
    const std::size_t from = value + tag.size();
    return object.substr(from, object.find('"', from) - from);
}

/// The audio through wrenfold with its defaults in the test host, in blocks
/// of Audacity's VST buffer (8192 frames).
Audio throughTestHost(const char* module, const Audio& in)
{
    RecordingHost host;
    std::string error;
    auto p = Plugin::load(module, host, error);
    EXPECT_TRUE(p) << error;
    Audio out{in.rate, in.channels, std::vector<float>(in.samples.size())};
    if (!p)
        return out;
    constexpr int kBlock = 8192;
    p->setup(static_cast<float>(in.rate), kBlock);
    p->resume(true);
    const int channels = in.channels;
    platform::vst2::host::PlanarBuffer<float> ins(channels, kBlock), outs(channels, kBlock);
    const std::size_t frames = in.frames();
    for (std::size_t at = 0; at < frames; at += kBlock) {
        const int n = static_cast<int>(std::min<std::size_t>(kBlock, frames - at));
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                ins.channel(c)[static_cast<std::size_t>(i)] = in.samples[(at + i) * channels + c];
        p->process(ins.data(), outs.data(), n);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                out.samples[(at + i) * channels + c] = outs.channel(c)[static_cast<std::size_t>(i)];
    }
    p->suspend();
    return out;
}

/// A measured value for the test's report (--gtest_output=xml).
std::string scientific(double v)
{
    std::ostringstream s;
    s << std::scientific << std::setprecision(3) << v;
    return s.str();
}

double rms(const std::vector<float>& s)
{
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

double maxDifference(const std::vector<float>& a, const std::vector<float>& b, std::size_t* where = nullptr)
{
    double worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::abs(static_cast<double>(a[i]) - b[i]) > worst) {
            worst = std::abs(static_cast<double>(a[i]) - b[i]);
            if (where)
                *where = i;
        }
    return worst;
}

/// One Audacity for the whole suite (its start and plug-in registration take
/// the longest), its tests in order: each makes its own track; the last quits.
struct Session {
    lmx::peers::XvfbFixture x;
    lmx::test::TempFolder tmp{"audacity"};
    AudacityFixture audacity;
    std::string module, log, skip, failure;
    std::unique_ptr<XWindowTree> tree;
};

class NrvModuleAudacity : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto s = std::make_unique<Session>();
        if (!AudacityFixture::installed())
            s->skip = "Debian's audacity package is not installed (scripts/packages/peers.txt)";
        else if (std::string(LMX_SCAN_PRELOAD).find_first_not_of(' ') != std::string::npos)
            s->skip = "the module is built with sanitizers, whose runtime Audacity does not load first: this test runs "
                      "in the Release tree (configured with -DLMX_BUILD_TESTS=ON)";
        if (s->skip.empty()) {
            std::string error;
            if (!s->x.start(error)) {
                s->failure = error;
            } else {
                // The module and its data folder, as the build lays them out.
                const std::string plugins = s->tmp.subdir("vst");
                const std::filesystem::path built(WRENFOLD_MODULE);
                s->module = plugins + "/" + built.filename().string();
                std::filesystem::copy_file(built, s->module);
                const std::string data = built.stem().string() + " data";
                std::filesystem::copy(built.parent_path() / data, std::filesystem::path(plugins) / data,
                                      std::filesystem::copy_options::recursive);
                s->log = s->tmp.file("audacity.log");
                // The first start scans every VST2, LV2 and LADSPA plug-in
                // installed, each in a process of its own.
                if (!s->audacity.start(s->tmp.subdir("home"), plugins, s->log, 300s, 900s, error))
                    s->failure = error + "\n" + readAll(s->log);
                s->tree = std::make_unique<XWindowTree>();
            }
        }
        sSession = std::move(s);
    }
    static void TearDownTestSuite() { sSession.reset(); }

    void SetUp() override
    {
        if (!sSession->skip.empty())
            GTEST_SKIP() << sSession->skip;
        ASSERT_TRUE(sSession->failure.empty()) << sSession->failure;
        ASSERT_TRUE(sSession->audacity.running()) << readAll(sSession->log);
    }

    static AudacityFixture& audacity() { return sSession->audacity; }

    /// Each command of lines answered OK, or the first one's failure.
    static ::testing::AssertionResult run(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) {
            std::string reply;
            if (!audacity().command(line, reply, kCommandLimit))
                return ::testing::AssertionFailure() << line << ": " << reply << "\n" << readAll(sSession->log);
        }
        return ::testing::AssertionSuccess();
    }

    /// A new stereo track holding one second of a 440 Hz sine at 0.1, the
    /// only track, selected; exported to input.
    static ::testing::AssertionResult toneTrack(const std::string& input)
    {
        return run(
            {"SelectAll:", "RemoveTracks:", "NewStereoTrack:", "SelectTime: Start=0 End=1 RelativeTo=ProjectStart",
             "SelectTracks: Track=0 TrackCount=1 Mode=Set", "Tone: Frequency=440 Amplitude=0.1 Waveform=Sine",
             "Export2: Filename=" + input + " NumChannels=2"});
    }

    static ::testing::AssertionResult read(const std::string& path, Audio& out)
    {
        std::string error;
        if (!lmx::peer::readWav(path, out, &error))
            return ::testing::AssertionFailure() << path << ": " << error;
        if (out.rate != kRate || out.channels != 2 || out.frames() != static_cast<std::size_t>(kRate))
            return ::testing::AssertionFailure()
                   << path << ": " << out.rate << " Hz, " << out.channels << " channels, " << out.frames() << " frames";
        return ::testing::AssertionSuccess();
    }

    static inline std::unique_ptr<Session> sSession;
};

TEST_F(NrvModuleAudacity, WrenfoldIsRegisteredFromOurFolderAsAnEffect)
{
    std::string commands, menus;
    ASSERT_TRUE(audacity().command("GetInfo: Type=Commands Format=JSON", commands, kCommandLimit)) << commands;
    EXPECT_NE(commands.find(std::string("\"name\":\"") + kPluginName + "\""), std::string::npos) << commands;
    ASSERT_TRUE(audacity().command("GetInfo: Type=Menus Format=JSON", menus, kCommandLimit)) << menus;
    // Its item in the Effect menu names our copy of the module, in the
    // plug-in id's escaped form ("_" written "\_").
    std::string escaped;
    for (char c : sSession->module)
        escaped += c == '_' ? std::string("\\_") : std::string(1, c);
    const std::string id = fieldNear(menus, std::string("\"label\":\"") + kPluginName + "...\"", "id");
    EXPECT_NE(id.find(escaped), std::string::npos) << id << "\n" << menus;
}

TEST_F(NrvModuleAudacity, ScriptedWithItsDefaults_TheToneComesOutAsTheTestHostMakesIt)
{
    std::string commands;
    ASSERT_TRUE(audacity().command("GetInfo: Type=Commands Format=JSON", commands, kCommandLimit)) << commands;
    const std::string command = fieldNear(commands, std::string("\"name\":\"") + kPluginName + "\"", "id");
    ASSERT_FALSE(command.empty()) << commands;
    const std::string input = sSession->tmp.file("scripted-in.wav"), output = sSession->tmp.file("scripted-out.wav");
    ASSERT_TRUE(toneTrack(input));
    ASSERT_TRUE(run({command + ":", "Export2: Filename=" + output + " NumChannels=2"}));

    Audio in, out;
    ASSERT_TRUE(read(input, in));
    ASSERT_TRUE(read(output, out));
    const Audio expected = throughTestHost(sSession->module.c_str(), in);
    // The wet half of the mix is there (the track did change), and it is
    // wrenfold's: float WAV both ways, so only rounding tells them apart.
    EXPECT_GT(maxDifference(out.samples, in.samples), 0.02);
    std::size_t where = 0;
    const double difference = maxDifference(out.samples, expected.samples, &where);
    RecordProperty("max_difference_from_test_host", scientific(difference));
    EXPECT_LT(difference, 1e-5) << "first worst at frame " << where / 2 << " channel " << where % 2;
}

TEST_F(NrvModuleAudacity, EditorInTheEffectDialog_GainDraggedUp_AppliesLouder)
{
    ERect rect{};
    {
        RecordingHost recorder;
        std::string error;
        auto p = Plugin::load(sSession->module, recorder, error);
        ASSERT_TRUE(p) << error;
        ASSERT_TRUE(p->editorRect(rect));
    }
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    std::string menus;
    ASSERT_TRUE(audacity().command("GetInfo: Type=Menus Format=JSON", menus, kCommandLimit)) << menus;
    const std::string item = fieldNear(menus, std::string("\"label\":\"") + kPluginName + "...\"", "id");
    ASSERT_FALSE(item.empty()) << menus;
    const std::string input = sSession->tmp.file("dialog-in.wav"), output = sSession->tmp.file("dialog-out.wav");
    ASSERT_TRUE(toneTrack(input));

    // The menu item's command, as the Effect menu runs it: the dialog is
    // modal, so its answer comes when the dialog closes.
    ASSERT_TRUE(audacity().send(item + ":"));
    const XWindowTree& tree = *sSession->tree;
    ASSERT_TRUE(tree.ok());
    Window dialog = 0, editor = 0;
    const bool shown = waitFor(
        [&] {
            dialog = tree.topLevel(kPluginName, "");
            editor = dialog ? tree.deepestOfSize(dialog, width, height) : 0;
            XWindowAttributes a{};
            return !audacity().running() || (editor && tree.attributes(editor, a) && a.map_state == IsViewable);
        },
        kCommandLimit);
    ASSERT_TRUE(shown && editor != 0) << "no window of " << width << " x " << height << " in the effect dialog\n"
                                      << readAll(sSession->log);
    // Our root, made by the module's own connection on its UI thread, inside
    // Audacity's dialog.
    EXPECT_NE(tree.client(editor), tree.client(dialog));
    EXPECT_EQ(threadsNamed(audacity().pid(), "wrenfold-ui"), 1);

    std::string hostError;
    auto hand = EditorHostWindow::create(1, 1, "audacity gui test", hostError);
    ASSERT_TRUE(hand) << hostError;
    // wx lays the dialog out again after showing it: the hand waits until
    // the editor has stayed in one place on the screen for a second.
    const auto onScreen = [&] {
        int x = 0, y = 0;
        return tree.position(editor, x, y) ? std::pair{x, y} : std::pair{-1, -1};
    };
    int still = 0;
    auto last = onScreen();
    EXPECT_TRUE(waitFor(
        [&] {
            const auto now = onScreen();
            still = now == last && now.first >= 0 ? still + 1 : 0;
            last = now;
            return still >= 10;
        },
        60s));

    // Painted, and what the dialog shows where the editor lies is the
    // editor's picture (all but the moving LFO curves).
    Capture painted, window;
    int dialogX = 0, dialogY = 0, editorX = 0, editorY = 0;
    ASSERT_TRUE(tree.position(dialog, dialogX, dialogY) && tree.position(editor, editorX, editorY));
    const auto shownInDialog = [&] {
        std::size_t same = 0;
        for (int y = 0; y < painted.height; ++y)
            for (int x = 0; x < painted.width; ++x) {
                const int wx = x + editorX - dialogX, wy = y + editorY - dialogY;
                same += wx < window.width && wy < window.height && window.at(wx, wy) == painted.at(x, y);
            }
        return same * 10 >= static_cast<std::size_t>(painted.width) * painted.height * 9;
    };
    EXPECT_TRUE(waitFor(
        [&] {
            return hand->capture(editor, painted) && distinctColours(painted) >= 16 && hand->capture(dialog, window) &&
                   shownInDialog();
        },
        60s))
        << distinctColours(painted) << " colours";
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(window, std::string(LMX_SCREENSHOT_DIR) + "/audacity-wrenfold.png"));

    // Gain dragged up step by step, as a hand would: the press, each move,
    // the release; its read-out shows the new value.
    const auto readout = [&](const Capture& c) {
        std::vector<std::uint32_t> area;
        for (int y = kGainReadoutY - 8; y <= kGainReadoutY + 8; ++y)
            for (int x = kGainX - 30; x <= kGainX + 30; ++x)
                area.push_back(c.at(x, y));
        return area;
    };
    Capture before;
    ASSERT_TRUE(hand->capture(editor, before));
    ASSERT_TRUE(hand->hasXTest());
    ASSERT_TRUE(hand->moveTo(editor, kGainX, kGainY));
    std::this_thread::sleep_for(200ms);
    hand->press(1);
    for (int dy = 5; dy <= 60; dy += 5) {
        std::this_thread::sleep_for(30ms);
        hand->moveTo(editor, kGainX, kGainY - dy);
    }
    std::this_thread::sleep_for(100ms);
    hand->release(1);
    Capture dragged;
    EXPECT_TRUE(waitFor([&] { return hand->capture(editor, dragged) && readout(dragged) != readout(before); }, 30s))
        << "Gain's read-out did not change";
    Capture whole;
    if (hand->capture(dialog, whole))
        EditorHostWindow::writePng(whole, std::string(LMX_SCREENSHOT_DIR) + "/audacity-wrenfold-dragged.png");

    XWindowAttributes d{};
    ASSERT_TRUE(tree.attributes(dialog, d));
    ASSERT_TRUE(hand->moveTo(dialog, d.width - kApplyFromRight, kApplyY));
    std::this_thread::sleep_for(200ms);
    hand->click(1);
    std::string applied;
    ASSERT_TRUE(audacity().reply(applied, kCommandLimit)) << "the dialog did not apply: " << applied << "\n"
                                                          << readAll(sSession->log);
    ASSERT_TRUE(run({"Export2: Filename=" + output + " NumChannels=2"}));

    // wrenfold's gain comes before a mix that is linear in its input: the
    // applied audio is the default processing times one factor, above 1.
    Audio in, out;
    ASSERT_TRUE(read(input, in));
    ASSERT_TRUE(read(output, out));
    const Audio byDefault = throughTestHost(sSession->module.c_str(), in);
    double dot = 0, norm = 0;
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
        dot += static_cast<double>(out.samples[i]) * byDefault.samples[i];
        norm += static_cast<double>(byDefault.samples[i]) * byDefault.samples[i];
    }
    const double gain = dot / norm;
    RecordProperty("applied_gain", scientific(gain));
    EXPECT_GT(gain, std::pow(10.0, 1.0 / 20)) << "rms " << rms(byDefault.samples) << " -> " << rms(out.samples);
    std::vector<float> scaled(byDefault.samples);
    for (float& v : scaled)
        v = static_cast<float>(v * gain);
    std::size_t where = 0;
    const double residual = maxDifference(out.samples, scaled, &where);
    RecordProperty("max_difference_from_scaled_default", scientific(residual));
    EXPECT_LT(residual, 1e-4) << "gain " << gain << ", first worst at frame " << where / 2 << " channel " << where % 2;
}

TEST_F(NrvModuleAudacity, ScriptedExit_EndsAudacityWithoutAPromptOrACrash)
{
    // An empty project has nothing to save: Audacity quits without asking.
    ASSERT_TRUE(run({"SelectAll:", "RemoveTracks:"}));
    EXPECT_TRUE(audacity().quit(kCommandLimit)) << readAll(sSession->log);
    const std::string text = readAll(sSession->log);
    for (const char* crash :
         {"Segmentation", "SIGSEGV", "SIGABRT", "Aborted", "terminate called", "X Window System error", "BadWindow"})
        EXPECT_EQ(text.find(crash), std::string::npos) << crash << " in Audacity's log:\n" << text;
}

} // namespace
