// Numbering of one family's devices for basswasapi and bassasio: from 0 in the
// order first seen (keyed by driver string and direction), a number kept for
// the life of the process. Entries are never removed, so the name and driver
// texts handed out stay valid. Callers serialise access (the library's lock).
#pragma once

#include "detail/DeviceDriver.h"

#include <memory>
#include <vector>

namespace platform::bass::linux_audio {

class DeviceTable {
public:
    struct Entry {
        detail::DeviceDescription desc;  ///< last seen; name and driver never change
        bool input = false;
        bool present = false;
    };

    /// Merges a listing: its devices are present with their flags; the others
    /// stay numbered but lose kDeviceEnabled.
    void update(const std::vector<detail::DeviceDescription>& devices, bool input);
    /// Marks every entry of `input` absent (before a fresh listing).
    void markAbsent(bool input);
    Entry* at(std::size_t index) { return index < mEntries.size() ? mEntries[index].get() : nullptr; }
    std::size_t size() const { return mEntries.size(); }
    /// Index of the first present entry with kDeviceDefault in a direction, or -1.
    long defaultDevice(bool input) const;

private:
    std::vector<std::unique_ptr<Entry>> mEntries;
};

}  // namespace platform::bass::linux_audio
