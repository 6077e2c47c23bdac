#pragma once
// The in-process client connector (tag "other:param-interface-client-connector-uni").
// Attributes: "base-connector" (path of the base connector, resolved from the
// audio tree's root when the user-interface root was given one, else from
// this tree's root), "timer-tag" (tag of the poll timer) and "fps" (poll
// rate; the first value creates the timer child "timer", later values retune it).
//
// Threads: sendToBase runs the command on the calling (user-interface)
// thread; poll runs on the thread whose message queue drives the timer. The
// poll timer parks while that thread is idle; a block queued for the client
// wakes the thread (wake, any thread), which polls at once. A block another
// thread queued is activity; the answer to this thread's own request is not.
#include "Audio/Interface/CParamInterfaceClientConnector.h"

#include <platform/os/MessageQueue.h>

#include <atomic>
#include <thread>

namespace nrv {

class CParamInterfaceBaseConnectorUni;

class CParamInterfaceClientConnectorUni : public CParamInterfaceClientConnector {
public:
    /// Finds the base connector and registers with it (takes the client index).
    CError* init() override;
    ~CParamInterfaceClientConnectorUni() override;
    /// Unregisters (queued blocks are dropped), then the ordinary detach.
    void detachFromParent() override;
    /// A block was queued for this client: posts one wake to the client's
    /// thread unless one is still on its way. Any thread; called under the
    /// base connector's queue lock.
    void wake();

    bool sendToBase(const CByteArray& block) override;
    /// Repeats until this client's queue is empty: take one block under the
    /// queue lock, release it, run the block.
    std::int32_t poll() override;
    /// attrFps: handler of "fps"; onTimer: of the event "timer" (bound to
    /// the timer's "tick"), which polls.
    static constexpr int kConnectorUniHandlersLine = __LINE__;
    virtual CError* attrFps(CAttrValue* value);
    virtual CError* onTimer();

    CParamInterfaceBaseConnectorUni* getBaseConnector() const { return baseConnector; }
    CObject* getTimer() const { return timer; }

    /// Where the editor keeps the variable holding the audio tree's root for
    /// a user-interface root (null: forget it). Attribute values carry no
    /// pointers, so the editor registers the variable here.
    static void setBaseConnectorRootPtr(const CObject* uiRoot, CObject* const* audioRootVariable);

    static CObject* create() { return new CParamInterfaceClientConnectorUni; }
    static void registerClass(CClassRecord& record);

private:
    CParamInterfaceBaseConnectorUni* baseConnector = nullptr;
    CObject* timer = nullptr;
    bool registered = false;
    platform::os::MessageQueue* wakeQueue = nullptr;
    platform::os::MessageTarget wakeTarget;
    std::atomic<bool> wakePosted{false};
    std::atomic<bool> foreignBlock{false};
    std::thread::id clientThread;
};

} // namespace nrv
