#pragma once
// The editor side of a small test definition bound to its real audio side:
// the audio tree and interface base of the interface fixture, the converters
// the information records name resolved in the user-interface tree, and
// helpers that add bridges and UI parameters under a recording handler.
#include "Core/CNotifyServer.h"
#include "InterfaceFixture.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CUIParamUpdateHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace uiparamtest {

using audiotest::Attrs;

/// A parent of UI parameters that records every call as text.
class Handler : public nrv::CObject, public nrv::CUIParamUpdateHandler {
public:
    void onUIParamCreated(nrv::CUIParam*) override { calls.push_back("created"); }
    void onUIParamConnected(nrv::CUIParam*) override { calls.push_back("connected"); }
    void onUIParamDisconnected(nrv::CUIParam*) override { calls.push_back("disconnected"); }
    nrv::CError* onUIParamUpdate(nrv::CUIParam*, std::int32_t first, std::int32_t count) override
    {
        calls.push_back("update " + std::to_string(first) + " " + std::to_string(count));
        return nullptr;
    }
    static nrv::CObject* create() { return new Handler; }
    std::vector<std::string> calls;
};

/// The event bridge of the editor's tree when a test asks for one: bridged
/// events wait in order until deliver runs them (as the window's message
/// loop would), each on its listener when that object still exists.
class QueuedEventBridge : public nrv::CObjectEventBridge {
public:
    explicit QueuedEventBridge(nrv::CObject* root) : root(root) {}
    nrv::CError* postEvent(nrv::CAttrMap& args) override;
    /// Runs what is queued now (and what that queues); answers the first
    /// error's message, "" when none.
    std::string deliver();
    std::size_t pending() const { return queued.size(); }

private:
    nrv::CObject* root;
    std::vector<std::unique_ptr<nrv::CAttrMap>> queued;
};

class Editor {
public:
    Editor();
    /// Withdraws the event bridge before anything else goes.
    ~Editor();
    /// A bridge "<name>" listening to param (not yet polled).
    nrv::CParamBridge* addBridge(const char* name, const char* param);
    /// A UI parameter "value" under a new handler "<handler>".
    nrv::CUIParam* addUIParam(const char* handler, const Attrs& attrs);
    Handler* handler(const char* name);
    /// An object of tag under the root with children of their own tags and
    /// attributes, finished after them (unless finish is false).
    struct Child {
        const char* tag;
        const char* name;
        Attrs attrs;
    };
    nrv::CObject* addParent(const char* tag, const char* name, const Attrs& attrs, const std::vector<Child>& children,
                            bool finish = true);
    /// Delivers what the base queued for the editor.
    void poll() { ui.poll(); }
    /// Makes the editor's root the thread owner with a queued event bridge.
    QueuedEventBridge& useEventBridge();
    std::int32_t undoCount() const { return std::int32_t(ui.client->getUndoNames().count()); }
    std::string lastUndoName() const;

    audiotest::AudioSide audio;
    audiotest::UiSide ui{audio};
    std::string error;

    nrv::CObject* add(nrv::CObject* parent, const char* tag, const char* name, const Attrs& attrs, bool finish = true);

private:
    std::unique_ptr<QueuedEventBridge> eventBridge;
};

} // namespace uiparamtest
