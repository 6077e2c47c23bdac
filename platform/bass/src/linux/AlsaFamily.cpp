/*
 * Turns libasound's PCM hints into device descriptions and opens a PCM by its driver string.
 * Listing fills mPcmNames, which leads from a sanitized driver string back to the ALSA name;
 * open() looks there and lists once itself if the string is unknown. Both run under mLock while
 * they touch the map.
 */
#include "AlsaFamily.h"

#include "AlsaDevice.h"

#include <alsa/asoundlib.h>
#include <cstdlib>

namespace platform::bass::linux_audio {
namespace {

std::string hintText(void* hint, const char* id) {
    // The hint string is malloc'd and ours to free; a hint that is absent comes back null and
    // turns into an empty string.
    char* v = snd_device_name_get_hint(hint, id);
    std::string s = v ? v : "";
    std::free(v);
    return s;
}

// A description may span lines ("Card\nDevice"); a device list shows one line.
std::string oneLine(std::string s) {
    for (std::size_t p; (p = s.find('\n')) != std::string::npos;) s.replace(p, 1, " - ");
    return s;
}

void silentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaFamily::AlsaFamily() {
    // libasound prints every failed open and unknown plug-in to stderr; the
    // engine reports failures through its error codes instead.
    snd_lib_error_set_handler(silentAlsaErrors);
}

std::vector<detail::DeviceDescription> AlsaFamily::listDevices(bool input) {
    std::vector<detail::DeviceDescription> out;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints) return out;
    std::lock_guard<std::mutex> g(mLock);
    for (void** h = hints; *h; ++h) {
        const std::string name = hintText(*h, "NAME");
        const std::string ioid = hintText(*h, "IOID");  // empty: both directions
        if (name.empty()) continue;
        if (!ioid.empty() && ioid != (input ? "Input" : "Output")) continue;
        detail::DeviceDescription d;
        const std::string desc = oneLine(hintText(*h, "DESC"));
        d.name = desc.empty() ? name : desc;
        d.driver = detail::sanitizeDriverString(name);
        d.flags = detail::kDeviceEnabled | (input ? detail::kDeviceInput : 0u);
        if (name == "default") d.flags |= detail::kDeviceDefault;
        // Entries are added or overwritten, not erased, so a string listed earlier still resolves
        // after its PCM has left the hints. If two names sanitize alike, the later one wins.
        mPcmNames[d.driver] = name;
        out.push_back(std::move(d));
    }
    snd_device_name_free_hint(hints);
    return out;
}

std::unique_ptr<detail::OpenDevice> AlsaFamily::open(const std::string& driver, bool input,
                                                     const detail::OpenRequest& request,
                                                     detail::DeviceCallback& callback, int& error) {
    std::string pcm;
    for (int attempt = 0; attempt < 2 && pcm.empty(); ++attempt) {
        {
            // This scope must end before listDevices() runs: it takes the same non-recursive mutex
            // and would deadlock.
            std::lock_guard<std::mutex> g(mLock);
            auto it = mPcmNames.find(driver);
            if (it != mPcmNames.end()) pcm = it->second;
        }
        if (pcm.empty() && attempt == 0) listDevices(input);
    }
    if (pcm.empty()) {
        error = 23;
        return nullptr;
    }
    return AlsaDevice::open(pcm, input, request, callback, error);
}

}  // namespace platform::bass::linux_audio
