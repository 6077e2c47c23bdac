#pragma once
// The editor side of a small test definition bound to its real audio side:
// the audio tree and interface base of the interface fixture, the converters
// the information records name resolved in the user-interface tree, and
// helpers that add bridges and UI parameters under a recording handler.
#include "InterfaceFixture.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CUIParamUpdateHandler.h"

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

class Editor {
public:
    Editor();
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
    std::int32_t undoCount() const { return std::int32_t(ui.client->getUndoNames().count()); }
    std::string lastUndoName() const;

    audiotest::AudioSide audio;
    audiotest::UiSide ui{audio};
    std::string error;

    nrv::CObject* add(nrv::CObject* parent, const char* tag, const char* name, const Attrs& attrs, bool finish = true);
};

} // namespace uiparamtest
