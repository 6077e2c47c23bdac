// One JACK client on one server, duplex: an input port per physical capture
// port and an output port per physical playback port, named after them and
// connected to them on start. Each JACK period the process thread interleaves
// the input ports into one block, calls the engine once, and spreads the
// output block over the output ports.
//
// A server can die (the shutdown callback fails the device) or freeze (no
// period for kStallMs while started also counts as failed). Calls that talk to
// the server when opening, stopping and closing run on a helper thread and are
// waited for at most kOpenBoundMs (opening) or kServerCallBoundMs; past it the
// helper is left to finish (and release the client) on its own, and no
// callback reaches this object again.
#pragma once

#include "LinuxDevice.h"

#include <atomic>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace platform::bass::linux_audio {

class JackDevice final : public LinuxDevice {
public:
    /// nullptr with `error` 3 when the server does not run, 6 when a rate other
    /// than the server's is asked, 46 while a client of another server is open
    /// in this process (libjack serves one server per process at a time).
    static std::unique_ptr<JackDevice> open(const std::string& server, const detail::OpenRequest& request,
                                            detail::DeviceCallback& callback, int& error);
    ~JackDevice() override;

    static constexpr int64_t kStallMs = 750;
    static constexpr unsigned kServerCallBoundMs = 700;
    /// How long open() waits for a server to take the client (error 3 past it).
    static constexpr unsigned kOpenBoundMs = 2000;
    /// The device failed: its server shut it down, or it stopped calling back.
    bool failed() const override;
    struct Relay;  ///< what libjack's callbacks hold; outlives the device when needed

    detail::DeviceFormat format() const override { return mFormat; }
    int start() override;
    void stop() override;
    std::vector<std::string> channelNames(bool input) const override;
    /// Full JACK names of the client's own ports ("client:capture_1").
    std::vector<std::string> portNames(bool input) const;

    int process(uint32_t frames) noexcept;  ///< JACK process thread
    void onShutdown() noexcept;             ///< JACK thread

private:
    explicit JackDevice(detail::DeviceCallback& callback);
    int setUp(const std::string& server, const detail::OpenRequest& request);

    detail::DeviceCallback& mCallback;
    jack_client_t* mClient = nullptr;
    detail::DeviceFormat mFormat;
    std::vector<jack_port_t*> mIn, mOut;
    std::vector<std::string> mInNames, mOutNames;           ///< short names
    std::vector<std::string> mPhysCapture, mPhysPlayback;   ///< full names to connect
    std::vector<float> mInBlock, mOutBlock;
    uint32_t mMaxFrames = 0;
    std::atomic<bool> mRunning{false};
    std::atomic<int64_t> mLastPeriodMs{0};
    Relay* mRelay = nullptr;
    bool mActive = false;
    bool mClaimed = false;
};

}  // namespace platform::bass::linux_audio
