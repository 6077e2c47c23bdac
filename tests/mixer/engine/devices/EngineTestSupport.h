#pragma once
// Helpers of the engine's device tests: what sox, flac and opusinfo say of a
// recorded file, a message service that records what the engine sends, a
// PulseAudio server of null sinks for a whole program, a run's length and a
// growing recording's size.
#include "AudioDevices.h"
#include "MessageService.h"
#include "Process.h"
#include "PulseNullSinkFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace lmx::mixertest {

struct FileInfo {
    int rate = 0;
    int channels = 0;
    double seconds = 0.0;
    std::string encoding;
};

/// The last non-empty line of a tool's output (warnings come first, on the same pipe).
inline std::string lastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const auto at = text.find_last_of('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

/// soxi's rate, channels, duration and encoding; false when sox cannot read the file.
inline bool soxInfo(const std::string& path, FileInfo& info) {
    std::string r, c, d, e;
    if (lmx::peer::Process::run({"soxi", "-r", path}, {}, &r, 20000) != 0) return false;
    if (lmx::peer::Process::run({"soxi", "-c", path}, {}, &c, 20000) != 0) return false;
    if (lmx::peer::Process::run({"soxi", "-D", path}, {}, &d, 20000) != 0) return false;
    lmx::peer::Process::run({"soxi", "-e", path}, {}, &e, 20000);
    try {
        info.rate = std::stoi(lastLine(r));
        info.channels = std::stoi(lastLine(c));
        info.seconds = std::stod(lastLine(d));
    } catch (...) {
        return false;
    }
    info.encoding = lastLine(e);
    return true;
}

/// opusinfo's channels, original rate and playback length; false when it refuses the file.
inline bool opusInfo(const std::string& path, FileInfo& info) {
    std::string out;
    if (lmx::peer::Process::run({"opusinfo", path}, {}, &out, 20000) != 0) return false;
    auto after = [&](const std::string& key) -> std::string {
        const auto at = out.find(key);
        return at == std::string::npos ? std::string() : out.substr(at + key.size(), 32);
    };
    const std::string ch = after("Channels: "), rate = after("Original sample rate: "), len = after("Playback length: ");
    if (ch.empty() || rate.empty() || len.empty()) return false;
    info.channels = std::stoi(ch);
    info.rate = std::stoi(rate);
    const auto m = len.find('m');
    const auto colon = len.find(':');
    if (m == std::string::npos || colon == std::string::npos) return false;
    info.seconds = std::stoi(len.substr(0, m)) * 60.0 + std::stod(len.substr(colon + 1));
    info.encoding = "Opus";
    return true;
}

/// Records the engine's messages and notifications for the test to read.
class RecordingMessages : public lanternmix::TMessageService {
public:
    lanternmix::TMessageAnswer ShowMessage(lanternmix::TMessageKind, const std::string& text,
                                           lanternmix::TMessageButtons) override {
        messages.push_back(text);
        return lanternmix::TMessageAnswer::Cancel;
    }
    void RecordingStopped(lanternmix::TAudioDeviceStream&) override { ++stoppedRecordings; }
    void CloseVSTDSPPluginEditors(unsigned handle) override { closedEditors.push_back(handle); }
    std::vector<std::string> messages;
    int stoppedRecordings = 0;
    std::vector<unsigned> closedEditors;
};

/// The seconds a run lasts: `variable` from the environment, else `fallback`.
inline int runSeconds(const char* variable, int fallback) {
    const char* s = std::getenv(variable);
    const int n = s ? std::atoi(s) : 0;
    return n > 0 ? n : fallback;
}

/// A file's size in bytes, 0 while it does not exist (a recording not begun).
inline std::size_t sizeOf(const std::string& f) {
    std::error_code ec;
    const auto s = std::filesystem::file_size(f, ec);
    return ec ? 0 : s;
}

/// A PulseAudio server of the given null sinks for the whole program, made
/// the default, with the engine started on it; `server` points at it while
/// it runs. Register one with ::testing::AddGlobalTestEnvironment.
class PulseServer : public ::testing::Environment {
public:
    PulseServer(lmx::peer::PulseNullSinkFixture*& server, std::vector<lmx::peer::PulseNullSinkFixture::Sink> sinks)
        : mServer(server), mSinks(std::move(sinks)) {}
    void SetUp() override {
        mServer = new lmx::peer::PulseNullSinkFixture(mSinks);
        ASSERT_TRUE(mServer->start());
        mServer->makeDefault();
        ASSERT_TRUE(lanternmix::InitializeAudioEngine());
    }
    void TearDown() override {
        delete mServer;
        mServer = nullptr;
    }

private:
    lmx::peer::PulseNullSinkFixture*& mServer;
    std::vector<lmx::peer::PulseNullSinkFixture::Sink> mSinks;
};

}  // namespace lmx::mixertest
