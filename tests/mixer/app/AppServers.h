#pragma once
// The global environment of a mixer window test program: a private HOME made
// empty, an X server, PulseAudio null sinks (the first made the default), and
// as the program asks: a tray host, a JACK dummy server, a sine played into
// a sink for the whole run, a private plug-in folder named in the settings
// file, then the QApplication and an answerer for every message box. A
// program registers it once, at namespace scope:
//
//     lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers({...});
//
// gServers is null before the environment is set up and after it is torn
// down; a test that finds it null (a server did not start) fails.
#include "AppTestHome.h"

#include "FormSettings.h"
#include "QtMessageService.h"
#include "SpecialFolders.h"

#include "JackServerFixture.h"
#include "Process.h"
#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "ThirdPartyPlugins.h"
#include "Wav.h"
#include "XvfbFixture.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lmx::apptest {

/// What runs while a program's tests run.
struct TAppServers {
    lmx::peers::XvfbFixture X;
    lmx::peer::Process Tray;
    std::unique_ptr<lmx::peer::PulseNullSinkFixture> Pulse;
    std::unique_ptr<lmx::peer::JackServerFixture> Jack;
    std::unique_ptr<QApplication> App;
    lmx::peer::Process Player;
    std::unique_ptr<lmx::test::TempFolder> Dir;
};

/// A file linked into the private plug-in folder under a name of its own.
struct TPluginLink {
    std::filesystem::path Target;
    std::string Name;
};

/// The program's variations on the environment.
struct TAppServerOptions {
    /// The X server's screen, in pixels.
    int ScreenWidth = 1280;
    int ScreenHeight = 1024;
    std::vector<lmx::peer::PulseNullSinkFixture::Sink> Sinks{{"lm_out", 48000, 2}, {"lm_src", 48000, 2}};
    /// The PulseAudio server's --log-level when not empty.
    std::string PulseLogLevel = {};
    /// A tray host (trayer) at the top right of the screen.
    bool Tray = false;
    /// A JACK dummy server, made the default and allowed to be found.
    std::optional<lmx::peer::JackServerFixture::Config> Jack{};
    /// When above 0: a half-scale (-6 dBFS) 440 Hz stereo sine at SineRate
    /// plays into SineSink for this long, from a file in a private folder.
    int SineSeconds = 0;
    int SineRate = 48000;
    std::string SineSink = "lm_src";
    /// Debian's LSP x16 stereo graphic equalizer, with the framework core
    /// files that stand beside it, linked into the plug-in folder first.
    bool LspEqualizer = false;
    /// Linked into HOME/plugins/. With these or the LSP equalizer, the
    /// settings file names that folder as the 64-bit plug-in folder.
    std::vector<TPluginLink> Plugins{};
    /// Runs before the QApplication is made (files of a first start).
    std::function<void()> BeforeApp{};
    /// Runs right after the QApplication is made (fonts).
    std::function<void()> AfterApp{};
    /// Answers every message box; by default No for Yes/No and Cancel otherwise.
    lanternmix::TQtMessageService::TAnswerer Answerer = [](lanternmix::TMessageKind, const std::string&,
                                                           lanternmix::TMessageButtons B) {
        return B == lanternmix::TMessageButtons::YesNo ? lanternmix::TMessageAnswer::No : lanternmix::TMessageAnswer::Cancel;
    };
};

/// The private plug-in folder (HOME/plugins/).
inline std::string PluginFolder() {
    return Home() + "/plugins/";
}

namespace detail {

inline TAppServers*& ServersSlot() {
    static TAppServers* Servers = nullptr;
    return Servers;
}

class TAppServersEnvironment : public ::testing::Environment {
public:
    explicit TAppServersEnvironment(TAppServerOptions Options) : mOptions(std::move(Options)) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        ResetHome();
        TAppServers*& S = ServersSlot();
        S = new TAppServers;
        std::string Error;
        ASSERT_TRUE(S->X.start(Error, mOptions.ScreenWidth, mOptions.ScreenHeight)) << Error;
        if (mOptions.Tray) {
            ASSERT_TRUE(S->Tray.start(
                {"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "64", "--height", "24"}));
        }
        S->Pulse = std::make_unique<lmx::peer::PulseNullSinkFixture>(mOptions.Sinks, mOptions.PulseLogLevel);
        ASSERT_TRUE(S->Pulse->start());
        S->Pulse->makeDefault();
        if (mOptions.Jack) {
            S->Jack = std::make_unique<lmx::peer::JackServerFixture>(*mOptions.Jack);
            ASSERT_TRUE(S->Jack->start());
            S->Jack->makeDefault();
            unsetenv("JACK_NO_START_SERVER");
        }
        if (mOptions.SineSeconds > 0) {
            const int Rate = mOptions.SineRate;
            S->Dir = std::make_unique<lmx::test::TempFolder>();
            const std::string Sine = S->Dir->file("sine.raw");
            ASSERT_TRUE(lmx::peer::writeRawFloat(Sine, lmx::peer::sine(Rate, 2, Rate * mOptions.SineSeconds, 440.0, 0.5)));
            ASSERT_TRUE(S->Pulse->play(S->Player, mOptions.SineSink, Sine, Rate, 2));
        }
        const bool Plugins = mOptions.LspEqualizer || !mOptions.Plugins.empty();
        if (Plugins) fs::create_directories(PluginFolder());
        if (mOptions.LspEqualizer) {
            const fs::path Lsp = lmx::peers::kLspGraphEqualizerX16Stereo;
            fs::create_symlink(Lsp, PluginFolder() + Lsp.filename().string());
            for (const auto& E : fs::directory_iterator(Lsp.parent_path()))
                if (E.path().filename().string().rfind(lmx::peers::kLspCorePrefix, 0) == 0)
                    fs::create_symlink(E.path(), PluginFolder() + E.path().filename().string());
        }
        for (const TPluginLink& L : mOptions.Plugins) fs::create_symlink(L.Target, PluginFolder() + L.Name);
        if (mOptions.BeforeApp) mOptions.BeforeApp();
        S->App = std::make_unique<QApplication>(mArgc, mArgv);
        if (mOptions.AfterApp) mOptions.AfterApp();
        // The settings file is named after the running program, known once
        // the application exists.
        if (Plugins)
            lmx::test::writeFile(lanternmix::GetSettingsFileName(), "[Global]\nVST DSP folder 64 bit=" + PluginFolder() + "\n");
        QApplication::setQuitOnLastWindowClosed(false);
        lanternmix::MessageBoxes().Answerer = mOptions.Answerer;
    }

    void TearDown() override {
        TAppServers*& S = ServersSlot();
        if (!S) return;
        lanternmix::FreeFormSettings();
        S->App.reset();
        S->Player.stop();
        S->Jack.reset();
        S->Pulse.reset();
        S->Tray.stop();
        delete S;
        S = nullptr;
    }

private:
    TAppServerOptions mOptions;
    int mArgc = 1;
    char mArgv0[11] = "lanternmix";
    char* mArgv[2] = {mArgv0, nullptr};
};

}  // namespace detail

/// Registers the program's environment with gtest; answers the slot that
/// holds its servers while the tests run.
inline TAppServers*& AddAppServers(TAppServerOptions Options) {
    ::testing::AddGlobalTestEnvironment(new detail::TAppServersEnvironment(std::move(Options)));
    return detail::ServersSlot();
}

}  // namespace lmx::apptest
