// What the two device libraries (bassasio, basswasapi) share: the device
// table, the initialised devices by number, the calling thread's current
// device and the calls that only select, report or take out a device. Each
// library keeps its own error slot (Errors::set) and its own device record
// (Open, with a `device` member holding the open device).
#pragma once

#include "bass.h"
#include "linux/DeviceTable.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace platform::bass::detail {

template <class Open, class Errors>
class DeviceLibrary {
    using DeviceTable = linux_audio::DeviceTable;

public:
    static constexpr DWORD kNoDevice = static_cast<DWORD>(-1);

    std::mutex lock;  ///< guards everything below; never held while a device closes
    DeviceTable table;
    std::map<DWORD, std::unique_ptr<Open>> open;
    /// Devices an Init is opening outside the lock (a second Init is refused).
    std::set<DWORD> opening;

    static BOOL fail(int code) {
        Errors::set(code);
        return FALSE;
    }
    static BOOL ok() {
        Errors::set(0);
        return TRUE;
    }

    /// Lock held. The calling thread's initialised device, or nullptr with BASS_ERROR_INIT.
    Open* current() {
        auto it = open.find(currentIndex());
        if (it == open.end()) {
            Errors::set(BASS_ERROR_INIT);
            return nullptr;
        }
        return it->second.get();
    }
    /// The library locked for the life of this object, with the calling
    /// thread's device (nullptr, BASS_ERROR_INIT set, when it has none).
    class Locked {
    public:
        explicit Locked(DeviceLibrary& l) : mGuard(l.lock), mDevice(l.current()) {}
        operator Open*() const { return mDevice; }
        Open* operator->() const { return mDevice; }

    private:
        std::lock_guard<std::mutex> mGuard;
        Open* mDevice;
    };

    /// Lock held. Keeps `d` as device `index` and makes it the thread's device.
    void adopt(DWORD index, std::unique_ptr<Open> d) {
        open[index] = std::move(d);
        currentIndex() = index;
    }
    /// Takes the lock. Takes the thread's device out of the library (nullptr
    /// with BASS_ERROR_INIT); the caller closes it after this returns.
    std::unique_ptr<Open> take() {
        std::lock_guard<std::mutex> g(lock);
        auto it = open.find(currentIndex());
        if (it == open.end()) {
            Errors::set(BASS_ERROR_INIT);
            return nullptr;
        }
        std::unique_ptr<Open> d = std::move(it->second);
        open.erase(it);
        return d;
    }
    /// Takes the lock. Selects an initialised device for the calling thread.
    BOOL setDevice(DWORD device) {
        std::lock_guard<std::mutex> g(lock);
        if (device >= table.size()) return fail(BASS_ERROR_DEVICE);
        if (!open.count(device)) return fail(BASS_ERROR_INIT);
        currentIndex() = device;
        return ok();
    }
    /// The calling thread's device number (kNoDevice with BASS_ERROR_INIT).
    static DWORD getDevice() {
        if (currentIndex() == kNoDevice) {
            Errors::set(BASS_ERROR_INIT);
            return kNoDevice;
        }
        Errors::set(0);
        return currentIndex();
    }

private:
    static DWORD& currentIndex() {
        static thread_local DWORD current = kNoDevice;
        return current;
    }
};

}  // namespace platform::bass::detail
