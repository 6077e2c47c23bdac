#pragma once
// An editor tree joined to a plug-in core's interface base, polled by hand
// on the calling thread: the converter the gains name, the event bridge,
// the client connector and the interface client, a bridge on the gains and
// a UI parameter on it under a recording handler.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Plugin/CAudioWrapper.h"
#include "Core/CApplication.h"
#include "Core/CNotifyServer.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CUIParamUpdateHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrappertest {

using nrv::CTextString;

class Knob : public nrv::CObject, public nrv::CUIParamUpdateHandler {
public:
    nrv::CError* onUIParamUpdate(nrv::CUIParam*, std::int32_t first, std::int32_t count) override
    {
        updates.push_back(std::to_string(first) + " " + std::to_string(count));
        return nullptr;
    }
    static nrv::CObject* create() { return new Knob; }
    std::vector<std::string> updates;
};

/// An editor tree joined to the core's interface base, polled by hand.
struct EditorTree {
    explicit EditorTree(nrv::CAudioWrapper& w) : instance(w.instanceRoot())
    {
        static const bool registered = [] {
            return nrv::registerCreator(CTextString("test:knob"), &Knob::create, &nrv::objectClassRecord()) == nullptr;
        }();
        EXPECT_TRUE(registered);
        root = new nrv::CObject;
        root->initAsRoot(new nrv::CNotifyServer());
        root->becomeThreadOwner(nullptr);
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, &instance);
        // The editor's definitions hold the converters the information
        // records name, at the same paths as the audio side's.
        add(root, "audio:cvt-gain", "gaindb", {{"label", "dB"}, {"decimals", "1"}});
        ui = add(root, "ui:ui-event-bridge", "ui", {}, false);
        connector = dynamic_cast<nrv::CParamInterfaceClientConnectorUni*>(
            add(ui, "other:param-interface-client-connector-uni", "interface-client-connector",
                {{"base-connector", "/plugin.interface-base-connector"}, {"timer-tag", "core:timer"}}));
        add(ui, "audio:interface-client", "interface-client", {{"client-connector", "/ui.interface-client-connector"}});
        bridge = dynamic_cast<nrv::CParamBridge*>(
            add(root, "ui:param-bridge", "gains-bridge",
                {{"interface-client", "ui.interface-client"}, {"param", "plugin.modMain.modSorrelGEQ.gains"}}));
        knob = dynamic_cast<Knob*>(add(root, "test:knob", "knob", {}, false));
        param = dynamic_cast<nrv::CUIParam*>(add(knob, "ui:ui-param", "value", {{"bridge", "gains-bridge"}}));
        if (knob && ok)
            ok = knob->initChilds() == nullptr;
    }
    ~EditorTree()
    {
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, nullptr);
        nrv::CObject::destroyTree(root);
    }
    nrv::CObject* add(nrv::CObject* parent, const char* tag, const char* name,
                      std::vector<std::pair<const char*, const char*>> attrs, bool finish = true)
    {
        nrv::CObject* child = nullptr;
        if (!ok || parent->addChild(child, CTextString(tag), CTextString(name), false)) {
            ok = false;
            return nullptr;
        }
        for (const auto& [k, v] : attrs)
            child->setAttrText(CTextString(k), CTextString(v), false);
        ok = !child->init() && !child->createChilds() && (!finish || !child->initChilds());
        return ok ? child : nullptr;
    }
    void poll() { connector->poll(); }

    nrv::CObject* instance;
    nrv::CObject* root = nullptr;
    nrv::CObject* ui = nullptr;
    nrv::CParamInterfaceClientConnectorUni* connector = nullptr;
    nrv::CParamBridge* bridge = nullptr;
    Knob* knob = nullptr;
    nrv::CUIParam* param = nullptr;
    bool ok = true;
};

} // namespace wrappertest
