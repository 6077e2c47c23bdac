/*
 * Runs a private pulseaudio daemon with null sinks and reaches it through pactl, pacat and parec.
 * The constructor prepares the folders and the client configuration, startOnce() turns the sinks
 * into module arguments, and list(), play() and record() share clientEnv(). The server's
 * XDG_RUNTIME_DIR and serverAddress() both derive from mRuntime and must stay in step, or the
 * clients look for the socket in the wrong place.
 */
#include "PulseNullSinkFixture.h"
#include "ServerStart.h"
#include "Wait.h"

#include <csignal>
#include <cstdlib>
#include <fstream>

namespace lmx::peer {

PulseNullSinkFixture::PulseNullSinkFixture(std::vector<Sink> sinks, std::string logLevel)
    : mSinks(std::move(sinks)), mLogLevel(std::move(logLevel)) {
  mRuntime = mDir.subdir("run");
  mHome = mDir.subdir("home");
  mClientConf = mDir.file("client.conf");
  // Without autospawn a client that finds no server fails instead of starting a daemon of its own.
  std::ofstream(mClientConf) << "autospawn = no\n";
}

PulseNullSinkFixture::~PulseNullSinkFixture() { stop(); }

std::string PulseNullSinkFixture::serverAddress() const { return "unix:" + mRuntime + "/pulse/native"; }

Process::Env PulseNullSinkFixture::clientEnv() const {
    return {{"PULSE_SERVER", serverAddress()}, {"PULSE_CLIENTCONFIG", mClientConf}};
}

// Overwrites the variables of the whole test process, so children started afterwards inherit them
// too.
void PulseNullSinkFixture::makeDefault() const {
    for (const auto& [k, v] : clientEnv()) ::setenv(k.c_str(), v.c_str(), 1);
}

bool PulseNullSinkFixture::start(int timeoutMs) {
    // Each attempt gets the full timeoutMs, so a failing start can take about twice as long.
    return startOnce(timeoutMs) ||
           retryFailedStart("pulseaudio", logPath(), [&] { stop(); }, [&] { return startOnce(timeoutMs); });
}

bool PulseNullSinkFixture::startOnce(int timeoutMs) {
    // -n skips the default script, so only the modules named with -L are loaded at startup.
    // Without daemonizing, the server stays the very process that mServer watches, and the
    // negative idle time keeps it alive while no client is connected.
    std::vector<std::string> argv = {
        "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
        "--use-pid-file=no", "--system=no", "--disable-shm=yes", "--log-target=stderr",
        "-L", "module-native-protocol-unix auth-anonymous=1"};
    if (!mLogLevel.empty())
      argv.push_back("--log-level=" + mLogLevel);
    // A sink "a" at 48000 Hz with 2 channels gives "module-null-sink sink_name=a rate=48000
    // channels=2", a single argument because no shell splits it.
    for (const auto& s : mSinks)
        argv.insert(argv.end(), {"-L", "module-null-sink sink_name=" + s.name + " rate=" +
                                           std::to_string(s.rate) + " channels=" +
                                           std::to_string(s.channels)});
    // Private runtime folder and home: nothing of a desktop session is seen or
    // touched; no bus address, so no system or session bus is contacted.
    const Process::Env env = {{"XDG_RUNTIME_DIR", mRuntime},
                              {"HOME", mHome},
                              {"XDG_CONFIG_HOME", mHome + "/.config"},
                              {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                              {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent"}};
    if (!mServer.start(argv, env, logPath())) return false;
    return waitUntil(
        [&] {
            // A server that has exited ends the wait at once; the running() check after the wait
            // then turns that into false.
            if (!mServer.running()) return true;
            const std::string sinks = list("sinks");
            for (const auto& s : mSinks)
                if (sinks.find(s.name) == std::string::npos) return false;
            // list() also returns an empty string when pactl fails, so empty never counts as
            // ready.
            return !sinks.empty();
        },
        std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(30)) && mServer.running();
}

void PulseNullSinkFixture::stop() { mServer.stop(); }

bool PulseNullSinkFixture::running() { return mServer.running(); }

// A server that does not answer, for example a frozen one, costs up to 3 s here before pactl is
// killed.
std::string PulseNullSinkFixture::list(const std::string& what) const {
    std::string out;
    if (Process::run({"pactl", "list", "short", what}, clientEnv(), &out, 3000) != 0) return {};
    return out;
}

bool PulseNullSinkFixture::play(Process& player, const std::string& sink, const std::string& rawFile,
                                int rate, int channels) const {
    // Raw data has no header, so rate and channels must match the file. True means the player was
    // forked, not that sound is flowing yet.
    return player.start({"pacat", "--playback", "-d", sink, "--raw", "--format=float32le",
                         "--rate=" + std::to_string(rate), "--channels=" + std::to_string(channels),
                         "--latency-msec=40", rawFile},
                        clientEnv());
}

bool PulseNullSinkFixture::record(Process& recorder, const std::string& source,
                                  const std::string& rawFile, int rate, int channels) const {
    // The recorder runs until the caller stops it; a null sink's output is read from its source
    // "<sink>.monitor".
    return recorder.start({"parec", "-d", source, "--raw", "--format=float32le",
                           "--rate=" + std::to_string(rate), "--channels=" + std::to_string(channels),
                           "--latency-msec=20", rawFile},
                          clientEnv());
}

bool PulseNullSinkFixture::kill() {
    if (!mServer.signal(SIGKILL)) return false;
    // Polling running() also reaps the server. The result stays true even if the 3 s run out.
    waitUntil([&] { return !mServer.running(); }, std::chrono::milliseconds(3000));
    return true;
}

bool PulseNullSinkFixture::terminate() {
    // A frozen server acts on SIGTERM only after thaw(), so the wait below then lasts its full 3
    // s.
    if (!mServer.signal(SIGTERM)) return false;
    waitUntil([&] { return !mServer.running(); }, std::chrono::milliseconds(3000));
    return true;
}

// A frozen server still counts as running(), because waitpid() is not asked to report stopped
// children.
bool PulseNullSinkFixture::freeze() { return mServer.signal(SIGSTOP); }

bool PulseNullSinkFixture::thaw() { return mServer.signal(SIGCONT); }

}  // namespace lmx::peer
