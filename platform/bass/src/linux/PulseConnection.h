// One connection to the PulseAudio server (a threaded main loop and a context),
// shared by the WASAPI family's listings and streams. A connection whose server
// went away stays failed; the family then makes a new one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;

namespace platform::bass::linux_audio {

struct PulseDeviceInfo {
    std::string name;         ///< the server's sink or source name
    std::string description;  ///< human-readable
    uint32_t rate = 0;
    uint32_t channels = 0;
    bool input = false;       ///< a source
    bool monitor = false;     ///< a source that monitors a sink
    bool isDefault = false;
};

class PulseConnection {
public:
    /// Bounds all the server waits the calling thread makes while it lives,
    /// together, to `ms` (one API call against a server that froze). Nested
    /// budgets keep the tighter end.
    class CallBudget {
    public:
        explicit CallBudget(int ms);
        ~CallBudget();
        CallBudget(const CallBudget&) = delete;
        CallBudget& operator=(const CallBudget&) = delete;
        /// `wanted` milliseconds, cut to what the thread's budget has left.
        static int limit(int wanted);
    private:
        int64_t mPrevious;
    };

    /// Connects to the server the environment names (PULSE_SERVER, the runtime
    /// folder), never spawning one. nullptr when no server answers.
    static std::shared_ptr<PulseConnection> connect();
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    /// Any thread. False once the context failed or was terminated.
    bool alive() const;
    /// Sinks (input = false) or sources including monitors (input = true).
    /// Blocks for one server round trip. Empty when the server is gone.
    std::vector<PulseDeviceInfo> list(bool input);

    /// Main-loop lock held. Waits on the loop until `done()` holds or
    /// `timeoutMs` passed (a server that accepts but never answers must not
    /// hang the caller). Returns done().
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 3000);

    pa_threaded_mainloop* mainloop() const { return mLoop; }
    pa_context* context() const { return mContext; }

    /// Scoped main-loop lock; callers of pa_* functions hold it.
    class Lock {
    public:
        explicit Lock(const PulseConnection& c);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
    private:
        pa_threaded_mainloop* mLoop;
    };

private:
    PulseConnection() = default;
    pa_threaded_mainloop* mLoop = nullptr;
    pa_context* mContext = nullptr;
};

}  // namespace platform::bass::linux_audio
