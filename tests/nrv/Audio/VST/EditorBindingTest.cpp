// The editor's parameter bindings against the plug-in core over the
// equalizer's definitions: an edit in the editor reaches the audio
// parameter and the host (automation between the host's begin and end
// edit), and a host automation reaches the editor at its next poll.
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Core/CApplication.h"
#include "Core/CNotifyServer.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CUIParamUpdateHandler.h"
#include "WrapperFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using nrv::CTextString;

// Stands in for an editor control. Each parameter notification is kept as the text "first count",
// so a test can tell from an empty or filled list whether the binding called it, and the null
// return reports no error.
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
        // A static local, so the creator is registered by the first tree in the process and later
        // trees only check the stored result. It has to come before the "test:knob" node is added
        // below.
        static const bool registered = [] {
            return nrv::registerCreator(CTextString("test:knob"), &Knob::create, &nrv::objectClassRecord()) == nullptr;
        }();
        EXPECT_TRUE(registered);
        root = new nrv::CObject;
        root->initAsRoot(new nrv::CNotifyServer());
        root->becomeThreadOwner(nullptr);
        // Hands over the address of the member, not of a copy, so the tree object must stay in
        // place until the destructor withdraws it.
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, &instance);
        // The editor's definitions hold the converters the information
        // records name, at the same paths as the audio side's.
        add(root, "audio:cvt-gain", "gaindb", {{"label", "dB"}, {"decimals", "1"}});
        ui = add(root, "ui:ui-event-bridge", "ui", {}, false);
        // A failed add returns null and dynamic_cast passes it on, so the tests check ok before
        // they use these pointers.
        connector = dynamic_cast<nrv::CParamInterfaceClientConnectorUni*>(
            add(ui, "other:param-interface-client-connector-uni", "interface-client-connector",
                {{"base-connector", "/plugin.interface-base-connector"}, {"timer-tag", "core:timer"}}));
        add(ui, "audio:interface-client", "interface-client", {{"client-connector", "/ui.interface-client-connector"}});
        bridge = dynamic_cast<nrv::CParamBridge*>(
            add(root, "ui:param-bridge", "gains-bridge",
                {{"interface-client", "ui.interface-client"}, {"param", "plugin.modMain.modSorrelGEQ.gains"}}));
        // Added without its last step, because the value binding below must be its child before
        // initChilds runs on it.
        knob = dynamic_cast<Knob*>(add(root, "test:knob", "knob", {}, false));
        param = dynamic_cast<nrv::CUIParam*>(add(knob, "ui:ui-param", "value", {{"bridge", "gains-bridge"}}));
        if (knob && ok)
            ok = knob->initChilds() == nullptr;
    }
    ~EditorTree()
    {
        // Withdrawn while both the root and the member it points to still exist; the tree goes
        // afterwards.
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, nullptr);
        nrv::CObject::destroyTree(root);
    }
    // Adds one node and takes it through its start-up steps. After the first failure each later
    // call returns null without touching its parent, so a null parent left by a failed call is
    // never dereferenced.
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
        // A non-null result is an error and stops the chain. With finish false, initChilds is
        // skipped and the node still counts as good.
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

// Drives the core by hand with 512-frame stereo blocks of doubles. Both inputs share one silent
// buffer; the outputs are two halves of one buffer, the second starting at element 512.
void runBlocks(nrv::CAudioWrapper& w, int blocks)
{
    std::vector<double> silence(512, 0.0), out(512 * 2, 0.0);
    w.setInputFormat(2, true, false, 0, false, false);
    w.setOutputFormat(2, true, false);
    for (int i = 0; i < blocks; ++i) {
        void* in[2] = {silence.data(), silence.data()};
        void* outs[2] = {out.data(), out.data() + 512};
        w.process(in, outs, 512);
    }
}

} // namespace

// Polls once so that the bridge has its parameter information, makes one edit and runs two blocks
// before it looks at the host's records and the model.
TEST(EditorBinding, AnEditReachesTheParameterAndTheHost)
{
    wrappertest::Instance inst;
    ASSERT_EQ(inst.error, "");
    wrappertest::TestWrapper& w = *inst.wrapper;
    EditorTree editor(w);
    ASSERT_TRUE(editor.ok);
    editor.poll();
    ASSERT_TRUE(editor.bridge->hasParamInfo());
    // Drops what start-up and the first poll recorded, so the searches below can only find this
    // edit.
    w.edits.clear();
    w.automated.clear();
    nrv::CUIParam::Values v;
    v.v[0] = 2.0; // a linear gain, about +6 dB
    editor.param->beginEdit();
    editor.param->setValues(0, v);
    editor.param->endEdit();
    runBlocks(w, 2);
    // The first host parameter after the bypass is element 0 of group 0's gains.
    const auto first = std::find(w.edits.begin(), w.edits.end(), "begin 1");
    const auto last = std::find(w.edits.begin(), w.edits.end(), "end 1");
    ASSERT_NE(first, w.edits.end());
    ASSERT_NE(last, w.edits.end());
    // Both searches return the first match in the same list, so comparing the iterators compares
    // the order of the calls.
    EXPECT_LT(first, last);
    const auto automated = std::find_if(w.automated.begin(), w.automated.end(), [](auto& a) { return a.first == 1; });
    ASSERT_NE(automated, w.automated.end());
    nrv::CAudioParam* p = w.collector()->obtainParam(CTextString("plugin.modMain.modSorrelGEQ.gains"));
    {
        // Held just for reading the values; the inner scope releases it before the host parameter
        // is read.
        nrv::CAudioParam::Section section(*p, nullptr);
        EXPECT_EQ(p->currentValues().getValue(0, 0, -100.0), 2.0);
    }
    // The host is told a normalized value, not the gain of 2.0, so it is compared with the model's
    // normalized value.
    EXPECT_NEAR(w.extParams()->at(1)->getNormalizedValue(), automated->second, 1e-12);
}

TEST(EditorBinding, AHostAutomationReachesTheEditorAtItsNextPoll)
{
    wrappertest::Instance inst;
    ASSERT_EQ(inst.error, "");
    wrappertest::TestWrapper& w = *inst.wrapper;
    // Declared after the instance and so destroyed before it: the tree is gone before the core it
    // points into.
    EditorTree editor(w);
    ASSERT_TRUE(editor.ok);
    editor.poll();
    const double before = editor.param->getValues(0).v[0];
    editor.knob->updates.clear();
    w.extParams()->at(1)->setNormalizedValue(0.9);
    runBlocks(w, 2);
    // Processing alone must not call the control; only the poll that follows delivers the change.
    EXPECT_TRUE(editor.knob->updates.empty());
    editor.poll();
    EXPECT_FALSE(editor.knob->updates.empty());
    const double after = editor.param->getValues(0).v[0];
    EXPECT_NE(after, before);
    nrv::CAudioParam* p = w.collector()->obtainParam(CTextString("plugin.modMain.modSorrelGEQ.gains"));
    nrv::CAudioParam::Section section(*p, nullptr);
    // The editor shows the parameter's own value, not the normalized 0.9, so it must equal the
    // model's value exactly.
    EXPECT_EQ(after, p->currentValues().getValue(0, 0, -100.0));
}
