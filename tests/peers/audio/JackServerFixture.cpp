#include "JackServerFixture.h"
#include "ServerStart.h"
#include "Wait.h"

#include <csignal>
#include <cstdlib>
// GCC 12 reports the std::function member of the regex automaton's states
// as maybe used uninitialised where it inlines their moves: a known false
// report of its flow analysis in <regex> itself (nothing here is left
// uninitialised), so it is silenced for that header alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>

namespace lmx::peer {

JackServerFixture::JackServerFixture(Config config) : mConfig(config), mName(lmx::test::uniqueName("lmxjack")) {}

JackServerFixture::~JackServerFixture() {
    // JACK keeps a table of at most 8 servers per user, and a killed server's
    // row is freed only when a server of the same name starts again: without
    // this, every kill of a test would take a row for good, and after eight
    // of them no JACK server of any test starts ("Too many servers already
    // active"). A short start and a clean stop give the row back.
    if (mKilled && !running()) start(5000);
    stop();
}

Process::Env JackServerFixture::env() const {
    // No device reservation over D-Bus: there is no session bus in a test run.
    return {{"JACK_NO_AUDIO_RESERVATION", "1"}, {"JACK_NO_START_SERVER", "1"}};
}

bool JackServerFixture::launch() {
    mKilled = false;  // a start under the same name takes the killed server's row again
    std::vector<std::string> argv = {"jackd", "-n", mName, "--no-realtime"};
    if (mConfig.clientTimeoutMs > 0) {
      argv.push_back("-t");
      argv.push_back(std::to_string(mConfig.clientTimeoutMs));
    }
    for (const std::string& a :
         {std::string("-d"), std::string("dummy"), std::string("-r"), std::to_string(mConfig.rate), std::string("-p"),
          std::to_string(mConfig.period), std::string("-C"), std::to_string(mConfig.capture), std::string("-P"),
          std::to_string(mConfig.playback)})
      argv.push_back(a);
    return mServer.start(argv, env(), logPath());
}

bool JackServerFixture::waitReady(int timeoutMs) {
    return waitReadyOnce(timeoutMs) ||
           retryFailedStart("jackd " + mName, logPath(), [&] { stop(); },
                            [&] { return launch() && waitReadyOnce(timeoutMs); });
}

bool JackServerFixture::waitReadyOnce(int timeoutMs) {
    return waitUntil(
               [&] {
                   if (!mServer.running()) return true;
                   // jack_wait -c exits 0 either way and says which on stdout.
                   std::string out;
                   Process::run({"jack_wait", "-s", mName, "-c"}, env(), &out, 3000);
                   return out.find("not running") == std::string::npos &&
                          out.find("running") != std::string::npos;
               },
               std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(20)) &&
           mServer.running();
}

void JackServerFixture::stop() { mServer.stop(); }

bool JackServerFixture::running() { return mServer.running(); }

void JackServerFixture::makeDefault() const { ::setenv("JACK_DEFAULT_SERVER", mName.c_str(), 1); }

std::vector<std::string> JackServerFixture::ports(const std::string& pattern, bool inputs, bool outputs) {
    std::vector<std::string> out;
    std::string text;
    if (Process::run({"jack_lsp", "-s", mName, "-p"}, env(), &text, 3000) != 0) return out;
    const std::regex re(pattern.empty() ? ".*" : pattern);
    std::istringstream lines(text);
    std::string line, port;
    // Output: a port's full name, then an indented "properties: ..." line.
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        if (line[0] != ' ' && line[0] != '\t') {
            port = line;
            continue;
        }
        if (line.find("properties:") == std::string::npos || port.empty()) continue;
        const bool isInput = line.find("input") != std::string::npos;
        const bool isOutput = line.find("output") != std::string::npos;
        if ((inputs && !isInput) || (outputs && !isOutput)) continue;
        if (std::regex_search(port, re)) out.push_back(port);
        port.clear();
    }
    return out;
}

bool JackServerFixture::connect(const std::string& from, const std::string& to) {
    return Process::run({"jack_connect", "-s", mName, from, to}, env(), nullptr, 3000) == 0;
}

bool JackServerFixture::disconnect(const std::string& from, const std::string& to) {
    return Process::run({"jack_disconnect", "-s", mName, from, to}, env(), nullptr, 3000) == 0;
}

bool JackServerFixture::kill() {
    if (!mServer.signal(SIGKILL)) return false;
    mKilled = true;
    waitUntil([&] { return !mServer.running(); }, std::chrono::milliseconds(3000));
    return true;
}

bool JackServerFixture::terminate() {
    if (!mServer.signal(SIGTERM)) return false;
    waitUntil([&] { return !mServer.running(); }, std::chrono::milliseconds(3000));
    return true;
}

bool JackServerFixture::freeze() { return mServer.signal(SIGSTOP); }

bool JackServerFixture::thaw() { return mServer.signal(SIGCONT); }

}  // namespace lmx::peer
