#pragma once
// A PulseAudio server of its own for one test program: private runtime folder
// and home, null sinks only (each with its monitor source), no D-Bus, never
// idle-exiting, anonymous native protocol so clients need no cookie. Clients
// of this process find it through PULSE_SERVER (see makeDefault()).
#include "Process.h"
#include "TempFolder.h"

#include <string>
#include <vector>

namespace lmx::peer {

class PulseNullSinkFixture {
public:
    struct Sink {
        std::string name;
        int rate = 48000;
        int channels = 2;
    };

    /// `logLevel` non-empty: the server's --log-level ("debug" also logs each
    /// playback stream that runs dry).
    explicit PulseNullSinkFixture(std::vector<Sink> sinks, std::string logLevel = {});
    PulseNullSinkFixture(const PulseNullSinkFixture&) = delete;
    PulseNullSinkFixture& operator=(const PulseNullSinkFixture&) = delete;
    ~PulseNullSinkFixture();

    /// Starts the server and waits (up to `timeoutMs`) until every sink is
    /// listed; a server that exits or misses the deadline is started once
    /// more, its log printed to stderr (see ServerStart.h).
    bool start(int timeoutMs = 10000);
    /// The server's log (its stderr).
    std::string logPath() const { return mDir.file("pulseaudio.log"); }
    void stop();
    bool running();

    /// Fault injection on the server process: kill() (SIGKILL), terminate()
    /// (SIGTERM, not waited for), freeze() (SIGSTOP) and thaw() (SIGCONT).
    /// After kill() or terminate() the server can be started again under the
    /// same name with start(). False when no server runs.
    bool kill();
    bool terminate();
    bool freeze();
    bool thaw();

    /// "unix:<runtime>/pulse/native".
    std::string serverAddress() const;
    /// Points this process's clients at the server (PULSE_SERVER, a client
    /// config without autospawn).
    void makeDefault() const;
    /// Environment for child clients (pacat, parec, pactl).
    Process::Env clientEnv() const;

    /// Plays a raw float32le interleaved file into `sink` (pacat); the returned
    /// process ends when the file is played.
    bool play(Process& player, const std::string& sink, const std::string& rawFile, int rate,
              int channels) const;
    /// Records `source` (e.g. "<sink>.monitor") as raw float32le into `rawFile` until stopped.
    bool record(Process& recorder, const std::string& source, const std::string& rawFile,
                int rate, int channels) const;
    /// `pactl list short <what>` ("sinks", "sources"); empty when it fails.
    std::string list(const std::string& what) const;

    const std::vector<Sink>& sinks() const { return mSinks; }

private:
    bool startOnce(int timeoutMs);

    std::vector<Sink> mSinks;
    std::string mLogLevel;
    lmx::test::TempFolder mDir{"lmx-pulse"};
    std::string mRuntime, mHome, mClientConf;
    Process mServer;
};

}  // namespace lmx::peer
