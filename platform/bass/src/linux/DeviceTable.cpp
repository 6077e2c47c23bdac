/*
 * Merges device listings into a table whose indices never shift, because entries are appended or
 * changed in place. update() marks one direction absent, then revives or appends what the listing
 * holds; defaultDevice() chooses among the present entries.
 */
#include "DeviceTable.h"

namespace platform::bass::linux_audio {

void DeviceTable::markAbsent(bool input) {
    for (auto& e : mEntries)
        if (e->input == input) {
            e->present = false;
            e->desc.flags &= ~uint32_t(detail::kDeviceEnabled);
        }
}

void DeviceTable::update(const std::vector<detail::DeviceDescription>& devices, bool input) {
    markAbsent(input);
    for (const auto& d : devices) {
        Entry* found = nullptr;
        // Direction is part of the key: one driver string listed for input and output gets two
        // entries.
        for (auto& e : mEntries)
            if (e->input == input && e->desc.driver == d.driver) found = e.get();
        if (!found) {
            mEntries.push_back(std::make_unique<Entry>());
            found = mEntries.back().get();
            found->input = input;
            found->desc = d;
        }
        // Keep the texts handed out earlier; refresh the rest.
        found->desc.flags = d.flags;
        found->desc.inputChannels = d.inputChannels;
        found->desc.outputChannels = d.outputChannels;
        found->desc.defaultRate = d.defaultRate;
        found->present = true;
    }
}

long DeviceTable::defaultDevice(bool input) const {
    long first = -1;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        const auto& e = *mEntries[i];
        if (e.input != input || !e.present) continue;
        // With present outputs at 1 and 4, a default flag on 4 gives 4; with no flag, the first
        // present one, 1, is returned.
        if (e.desc.flags & detail::kDeviceDefault) return static_cast<long>(i);
        if (first < 0) first = static_cast<long>(i);
    }
    return first;
}

}  // namespace platform::bass::linux_audio
