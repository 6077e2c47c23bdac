#pragma once
// A JACK server of its own for one test program: `jackd -d dummy` under a
// unique server name, at the rate and channel counts the test chooses, waited
// for until a client can connect, stopped at the end. The dummy driver is
// clocked by a timer, so the server runs in real time without a sound card.
//
// The rig talks to the server only through JACK's command-line tools, never
// through libjack in the test process: libjack serves one server per process
// at a time, so a client of the rig would capture the library under test.
#include "Process.h"
#include "TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace lmx::peer {

class JackServerFixture {
public:
    struct Config {
        int rate = 44100;
        int period = 256;      ///< frames per period (-p)
        int capture = 8;       ///< physical capture ports (-C)
        int playback = 8;      ///< physical playback ports (-P)
        /// How long the server waits for a client's cycle before it drops
        /// the client (-t); 0: jackd's own default (500 ms at this version),
        /// which a peer host on a loaded machine can miss.
        int clientTimeoutMs = 0;
    };

    explicit JackServerFixture(Config config);
    JackServerFixture(const JackServerFixture&) = delete;
    JackServerFixture& operator=(const JackServerFixture&) = delete;
    ~JackServerFixture();

    /// Starts the server and waits (up to `timeoutMs`) until it takes clients;
    /// a server that exits or misses the deadline is started once more, its
    /// log printed to stderr (see ServerStart.h).
    bool start(int timeoutMs = 10000) { return launch() && waitReady(timeoutMs); }
    /// The two halves of start(), so that several servers start in parallel;
    /// waitReady() makes the one retry.
    bool launch();
    bool waitReady(int timeoutMs = 10000);
    /// Asks the server to stop without waiting; stop() then waits.
    void requestStop() { mServer.requestStop(); }
    /// Stops the server (SIGTERM, then SIGKILL).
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

    const std::string& name() const { return mName; }
    const Config& config() const { return mConfig; }
    /// Makes this server the default one of the process (JACK_DEFAULT_SERVER).
    void makeDefault() const;

    /// Full port names matching `pattern` (an ECMAScript regex on the full
    /// name; empty: all), restricted to inputs or outputs when asked.
    std::vector<std::string> ports(const std::string& pattern = {}, bool inputs = false,
                                   bool outputs = false);
    /// Connects two ports by full name (jack_connect).
    bool connect(const std::string& from, const std::string& to);
    bool disconnect(const std::string& from, const std::string& to);
    /// The server's log (its stdout and stderr).
    std::string logPath() const { return mDir.file("jackd.log"); }

private:
    Process::Env env() const;
    bool waitReadyOnce(int timeoutMs);

    Config mConfig;
    bool mKilled = false;  ///< killed and not started since: its row in JACK's server table is taken
    std::string mName;
    lmx::test::TempFolder mDir{"lmx-jack"};
    Process mServer;
};

}  // namespace lmx::peer
