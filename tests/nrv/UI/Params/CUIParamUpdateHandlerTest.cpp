/*
 * Tests a handler that finds its UI parameters among its children by slot name instead of through
 * a single parameter. A child is matched to a registered slot; once the required slots are
 * connected the handler becomes active and receives changes marked with the slot number.
 * Connection needs the bridge's information, so nothing is active before the first poll.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"

#include <gtest/gtest.h>

using nrv::CTextString;
using nrv::CUIParam;
using uiparamtest::Editor;
using Calls = std::vector<std::string>;

namespace {

/// A slot-mode handler: ".value" is required, ".extra" required when
/// "extra-required" is true; "ignore-missing" sets isIgnoreMissing.
class SlotHandler : public nrv::CObject, public nrv::CUIParamUpdateHandler {
public:
    // Slots are numbered in the order of registration, so ".value" is 0 and ".extra" is 1 in the
    // log. The attributes are read here, so they must be set before init() runs.
    nrv::CError* init() override
    {
        if (nrv::CError* error = nrv::CObject::init())
            return error;
        isIgnoreMissing = getAttrBool(CTextString("ignore-missing"));
        registerUIParam(CTextString(".value"), true);
        registerUIParam(CTextString(".extra"), getAttrBool(CTextString("extra-required")));
        return nullptr;
    }
    // Logs slot, first element and count; "change 1 0 1" is one element, the first, in the second
    // slot.
    nrv::CError* onUIParamChange(const Change& c) override
    {
        calls.push_back("change " + std::to_string(c.slot) + " " + std::to_string(c.first) + " " +
                        std::to_string(c.count));
        return nullptr;
    }
    nrv::CError* onUIParamActivityChange(bool active) override
    {
        calls.push_back(active ? "active" : "inactive");
        return nullptr;
    }
    static nrv::CObject* create() { return new SlotHandler; }
    Calls calls;
};

/// A slot handler with children named by names, each a UI parameter on the gains.
SlotHandler* addSlotHandler(Editor& t, const char* name, const audiotest::Attrs& attrs,
                            const std::vector<const char*>& children)
{
    // A function-local static runs its initializer once, so the tag is registered a single time
    // however many tests call this.
    static const bool registered = [] {
        EXPECT_EQ(nrvtest::registerTags({{"test:slot-handler", &SlotHandler::create, nullptr}}), "");
        return true;
    }();
    (void)registered;
    nrv::CObject* h = nullptr;
    // The handler is only created here. Its attributes follow, then init() and createChilds(),
    // then the children, which are built in the same order.
    EXPECT_EQ(audiotest::message(t.ui.root->addChild(h, CTextString("test:slot-handler"), CTextString(name), false)),
              "");
    for (const auto& [k, v] : attrs)
        h->setAttrText(CTextString(k), CTextString(v.c_str()), false);
    EXPECT_EQ(audiotest::message(h->init()), "");
    EXPECT_EQ(audiotest::message(h->createChilds()), "");
    for (const char* child : children) {
        nrv::CObject* p = nullptr;
        EXPECT_EQ(audiotest::message(h->addChild(p, CTextString("ui:ui-param"), CTextString(child), false)), "");
        p->setAttrText(CTextString("bridge"), CTextString("gains-bridge"), false);
        EXPECT_EQ(audiotest::message(p->init()), "");
        EXPECT_EQ(audiotest::message(p->createChilds()), "");
        EXPECT_EQ(audiotest::message(p->initChilds()), "");
    }
    // Comes last, when the slot children exist and are initialized themselves.
    EXPECT_EQ(audiotest::message(h->initChilds()), "");
    // The cast is unchecked and relies on the tag above being created by SlotHandler::create.
    return static_cast<SlotHandler*>(h);
}

} // namespace

TEST(CUIParamUpdateHandler, SlotActivityFollowsTheRequiredSlots)
{
    struct Case {
        const char* what;
        audiotest::Attrs attrs;
        std::vector<const char*> children;
        bool activeAfterPoll;
    };
    // "value" is required in each case, so a lone "stray" child leaves the handler inactive. A
    // missing "extra" matters only when it is required and ignore-missing is off.
    const Case cases[] = {
        {"all required present", {{"extra-required", "true"}}, {"value", "extra"}, true},
        {"a required slot missing", {{"extra-required", "true"}}, {"value"}, false},
        {"missing but ignored", {{"extra-required", "true"}, {"ignore-missing", "true"}}, {"value"}, true},
        {"optional slot missing", {}, {"value"}, true},
        {"an unmatched child", {}, {"stray"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor t;
        t.addBridge("gains-bridge", "plugin.modMain.gains");
        SlotHandler* h = addSlotHandler(t, "panel", c.attrs, c.children);
        // Before the information arrives no bridged slot is connected.
        EXPECT_FALSE(h->getIsActive());
        EXPECT_EQ(h->getUIParam(0), nullptr);
        h->calls.clear();
        t.audio.set("plugin.modMain.gains", {1});
        t.poll();
        EXPECT_EQ(h->getIsActive(), c.activeAfterPoll);
        // Becoming active delivers slot 0 as a whole, with count 0, and an inactive handler gets
        // no such call.
        const bool changed = std::find(h->calls.begin(), h->calls.end(), "change 0 0 0") != h->calls.end();
        EXPECT_EQ(changed, c.activeAfterPoll);
        // The slot gives no parameter while the handler is inactive, even when its own child is
        // present, as in the case where only "extra" is missing.
        EXPECT_EQ(h->getUIParam(0) != nullptr, c.activeAfterPoll && c.children[0] == std::string("value"));
    }
}

TEST(CUIParamUpdateHandler, OptionalSlotsAreDeliveredWhileActive)
{
    Editor t;
    t.addBridge("gains-bridge", "plugin.modMain.gains");
    SlotHandler* h = addSlotHandler(t, "panel", {}, {"value", "extra"});
    t.poll();
    ASSERT_TRUE(h->getIsActive());
    // Removes the calls made on activation, so the entries found below come from the write.
    h->calls.clear();
    auto* extra = dynamic_cast<CUIParam*>(h->findChild(CTextString("extra")));
    CUIParam::Values v;
    v.v[0] = 2;
    extra->setValues(0, v);
    // Both slots share the bridge, so both see the change, each under its slot.
    EXPECT_NE(std::find(h->calls.begin(), h->calls.end(), "change 1 0 1"), h->calls.end());
    EXPECT_NE(std::find(h->calls.begin(), h->calls.end(), "change 0 0 1"), h->calls.end());
}
