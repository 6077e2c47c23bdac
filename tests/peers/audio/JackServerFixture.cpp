#include "JackServerFixture.h"

#include "Wait.h"

#include <cstdlib>
#include <jack/jack.h>

namespace lmx::peer {
namespace {

void quiet(const char*) {}

jack_client_t* openClient(const std::string& server) {
    jack_status_t status{};
    return jack_client_open("lmx_rig", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                            &status, server.c_str());
}

}  // namespace

JackServerFixture::JackServerFixture(Config config)
    : mConfig(config), mName(uniqueName("lmxjack")) {
    // The rig's probes of a server that is not up yet are expected to fail.
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
}

JackServerFixture::~JackServerFixture() { stop(); }

bool JackServerFixture::start(int timeoutMs) {
    const std::vector<std::string> argv = {
        "jackd", "-n", mName, "--no-realtime", "-d", "dummy",
        "-r", std::to_string(mConfig.rate), "-p", std::to_string(mConfig.period),
        "-C", std::to_string(mConfig.capture), "-P", std::to_string(mConfig.playback)};
    // No device reservation over D-Bus: there is no session bus in a test run.
    if (!mServer.start(argv, {{"JACK_NO_AUDIO_RESERVATION", "1"}}, logPath())) return false;
    return waitUntil([&] { return !mServer.running() || client() != nullptr; },
                     std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(20)) &&
           mClient != nullptr;
}

jack_client_t* JackServerFixture::client() {
    if (!mClient) {
        mClient = openClient(mName);
        if (mClient) jack_activate(mClient);
    }
    return mClient;
}

void JackServerFixture::stop() {
    if (mClient) {
        if (mServer.running()) jack_client_close(mClient);
        mClient = nullptr;
    }
    mServer.stop();
}

bool JackServerFixture::running() { return mServer.running(); }

void JackServerFixture::makeDefault() const { ::setenv("JACK_DEFAULT_SERVER", mName.c_str(), 1); }

std::vector<std::string> JackServerFixture::ports(const std::string& pattern, bool inputs,
                                                  bool outputs) {
    std::vector<std::string> out;
    if (!client()) return out;
    unsigned long flags = 0;
    if (inputs) flags |= JackPortIsInput;
    if (outputs) flags |= JackPortIsOutput;
    const char** names = jack_get_ports(mClient, pattern.empty() ? nullptr : pattern.c_str(),
                                        nullptr, flags);
    for (const char** p = names; p && *p; ++p) out.emplace_back(*p);
    jack_free(names);
    return out;
}

bool JackServerFixture::connect(const std::string& from, const std::string& to) {
    return client() && jack_connect(mClient, from.c_str(), to.c_str()) == 0;
}

bool JackServerFixture::disconnect(const std::string& from, const std::string& to) {
    return client() && jack_disconnect(mClient, from.c_str(), to.c_str()) == 0;
}

}  // namespace lmx::peer
