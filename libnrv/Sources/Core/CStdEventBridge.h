#pragma once
// The thread owner of a subtree ("ui:ui-event-bridge"): events meant for its
// objects that are announced on another thread (or through the bridge) are
// copied and posted to the message queue of the thread that created it, as
// message kBridgeMessage, and run there by handleBridgedEvent when that
// thread's loop pumps the queue.
//
// Teardown: unlistenAll first withdraws the bridge, so events still queued
// for it are dropped unrun. Events posted after the owner thread's queue is
// gone are dropped as well (nothing is left to deliver them to).
#include "Core/CNotifyServer.h"
#include "Core/CObject.h"

#include <cstdint>
#include <memory>

namespace nrv {

/// The message number of bridged events.
inline constexpr std::uint32_t kBridgeMessage = 5120;

class CStdEventBridge;

/// A bridge onto the message queue of the creating thread (its hidden window).
/// postEvent: any thread; copies the arguments under the next number of one
/// process-wide sequence (from 1) into the process-wide pending registry
/// (one lock for all bridges) and posts kBridgeMessage with that number as
/// lParam; never waits for the handler. The queue's thread delivers each
/// number once, in posting order; a number that is no longer registered
/// (delivered, or dropped by withdraw) runs nothing.
class CUIEventBridge : public CObjectEventBridge {
public:
    /// Binds to MessageQueue::current() of the calling thread (none: every post fails).
    explicit CUIEventBridge(CStdEventBridge* owner);
    ~CUIEventBridge() override;
    CError* postEvent(CAttrMap& args) override;
    /// The queued event of that number, run on its owner and freed; nothing
    /// when the number is not pending for this bridge. The bridge's thread.
    CError* deliverEvent(std::int32_t sequence);
    /// Stops deliveries: queued events are dropped, later posts are dropped.
    void withdraw();
    /// Events posted and not yet delivered or dropped.
    std::uint32_t pendingCount() const;
    /// The number the next post anywhere in the process gets (tests).
    static std::int32_t nextSequence();

private:
    struct State;
    std::shared_ptr<State> mState;
};

class CStdEventBridge : public CObject {
public:
    /// Becomes a thread owner on the creating thread with a new CUIEventBridge.
    CStdEventBridge();
    ~CStdEventBridge() override;
    void unlistenAll() override;
    /// Slot 10: on the bridge's thread, runs the "listener-proc" event of the
    /// object named "listener" when its id still equals "listener-id".
    virtual CError* handleBridgedEvent(CAttrMap& args);

    CUIEventBridge* uiBridge() const { return mBridge; }

    static CObject* create();
    static void registerClass(CClassRecord& record);

private:
    CUIEventBridge* mBridge;
};

} // namespace nrv
