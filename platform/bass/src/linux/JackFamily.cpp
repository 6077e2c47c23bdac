/*
 * Turns the server names configured in the environment into driver entries and opens a client on
 * the server a driver string stands for. Listing also fills mServers, the way back from the
 * sanitized string to the real name, so open() runs a listing itself when it meets a string it has
 * not seen.
 */
#include "JackFamily.h"

#include "JackDevice.h"

#include <algorithm>
#include <cstdlib>
#include <jack/jack.h>

namespace platform::bass::linux_audio {
namespace {
void quiet(const char*) {}
}  // namespace

JackFamily::JackFamily() {
    // libjack reports a server that does not run on stderr; the engine reports
    // it through its error code.
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
}

std::vector<std::string> JackFamily::serverNames() {
    std::vector<std::string> names;
    const char* def = std::getenv("JACK_DEFAULT_SERVER");
    // A variable that is set but empty counts as unset.
    names.emplace_back(def && *def ? def : "default");
    if (const char* extra = std::getenv("LMX_JACK_SERVERS")) {
        std::string cur;
        for (const char* p = extra;; ++p) {
            // The closing zero is handled as a separator, so the last name is stored before the
            // loop ends. With the default server "default", "a,,b a" gives default, a, b: empty
            // pieces and repeats are dropped.
            if (*p == 0 || *p == ',' || *p == ' ' || *p == '\t') {
                if (!cur.empty() && std::find(names.begin(), names.end(), cur) == names.end())
                    names.push_back(cur);
                cur.clear();
                if (*p == 0) break;
            } else {
                cur += *p;
            }
        }
    }
    return names;
}

std::vector<detail::DeviceDescription> JackFamily::listDevices(bool input) {
    std::vector<detail::DeviceDescription> out;
    std::lock_guard<std::mutex> g(mLock);
    bool first = true;
    for (const auto& server : serverNames()) {
        detail::DeviceDescription d;
        d.name = "JACK (" + server + ")";
        d.driver = detail::sanitizeDriverString(server);
        d.flags = detail::kDeviceEnabled | (first ? detail::kDeviceDefault : 0u) |
                  (input ? detail::kDeviceInput : 0u);
        first = false;
        // Entries are added or overwritten but not removed, so a driver string from an earlier
        // listing still opens.
        mServers[d.driver] = server;
        out.push_back(std::move(d));
    }
    return out;
}

std::unique_ptr<detail::OpenDevice> JackFamily::open(const std::string& driver, bool input,
                                                     const detail::OpenRequest& request,
                                                     detail::DeviceCallback& callback, int& error) {
    std::string server;
    {
        std::lock_guard<std::mutex> g(mLock);
        auto it = mServers.find(driver);
        if (it != mServers.end()) server = it->second;
    }
    // Empty can stand for "not found" because serverNames() yields no empty name. The lookup's
    // lock is already released here, which matters: listDevices() takes the same non-recursive
    // mutex.
    if (server.empty()) {
        listDevices(input);
        std::lock_guard<std::mutex> g(mLock);
        auto it = mServers.find(driver);
        if (it == mServers.end()) {
            error = 23;
            return nullptr;
        }
        server = it->second;
    }
    return JackDevice::open(server, request, callback, error);
}

}  // namespace platform::bass::linux_audio
