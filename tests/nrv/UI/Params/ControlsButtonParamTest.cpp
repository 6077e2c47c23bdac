// The push button's activity parameter over the real parameter binding: a
// value read back rounds half away from zero into the toggle without being
// written back, a toggle set on the button is written as 1 or 0, and a
// button without one toggles only its look; the A/B switch writes its state
// on clicks and follows the parameter without writing back or running
// "on-ab".
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Controls/CButton.h"
#include "UI/Controls/CButtonAB.h"
#include "UI/Params/CPluginControl.h"

#include <gtest/gtest.h>

using nrv::CButton;
using nrv::CTextString;
using nrv::CUIParam;
using uiparamtest::Editor;

namespace {

/// The window's clock as far as a view needs it.
class Clock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new Clock; }
    double windowTime() const override { return 0.0; }
};

/// A button "button" with the UI parameter ".ui-param-activity" on the
/// gains when withParam, finished as the definition reader leaves it.
CButton* addButton(Editor& t, bool withParam)
{
    // This program's creator rows are the audio side's: the button joins them.
    static const bool registered = [] {
        EXPECT_EQ(nrvtest::registerTags({{"test:button", &CButton::create, &CButton::registerHandlers},
                                         {"test:activity-clock", &Clock::create, &nrv::registerObjectClass}}),
                  "");
        return true;
    }();
    (void)registered;
    // A view finds its window's shared data; the button is a window's root.
    t.add(t.ui.bridge, "test:activity-clock", "window-shared-data", {});
    nrv::CObject* b = nullptr;
    EXPECT_EQ(audiotest::message(t.ui.root->addChild(b, CTextString("test:button"), CTextString("button"), false)), "");
    b->setAttrText(CTextString("is-root-view"), CTextString("true"), false);
    EXPECT_EQ(audiotest::message(b->init()), "");
    EXPECT_EQ(audiotest::message(b->createChilds()), "");
    if (withParam) {
        nrv::CObject* p = nullptr;
        EXPECT_EQ(
            audiotest::message(b->addChild(p, CTextString("ui:ui-param"), CTextString("ui-param-activity"), false)),
            "");
        p->setAttrText(CTextString("bridge"), CTextString("gains-bridge"), false);
        EXPECT_EQ(audiotest::message(p->init()), "");
        EXPECT_EQ(audiotest::message(p->createChilds()), "");
        EXPECT_EQ(audiotest::message(p->initChilds()), "");
    }
    EXPECT_EQ(audiotest::message(b->initChilds()), "");
    return dynamic_cast<CButton*>(b);
}

TEST(ButtonActivity, ParameterValuesRoundIntoTheToggle)
{
    Editor t;
    t.addBridge("gains-bridge", "plugin.modMain.gains");
    CButton* b = addButton(t, true);
    ASSERT_NE(b, nullptr);
    t.audio.set("plugin.modMain.gains", {0});
    t.poll();
    ASSERT_TRUE(b->getIsActive());
    EXPECT_FALSE(b->isDisabled());
    auto* param = dynamic_cast<CUIParam*>(b->findChild(CTextString("ui-param-activity")));
    ASSERT_NE(param, nullptr);
    struct Case {
        double value;
        bool active;
    };
    // 0.6 rounds to 1; -0.4 to 0; -0.5 away from zero to -1.
    const Case cases[] = {{0.6, true}, {-0.4, false}, {1.0, true}, {0.49, false}, {-0.5, true}, {0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CUIParam::Values v;
        v.v[0] = c.value;
        param->setValues(0, v);
        EXPECT_EQ(b->isActive(), c.active);
        EXPECT_EQ(b->getAttrBool(CTextString("is-active")), c.active);
        EXPECT_EQ(b->isStateActive(CTextString("active")), c.active);
        // Nothing echoes back into the parameter.
        EXPECT_EQ(param->getValues(0).v[0], c.value);
    }
    // A toggle set on the button is written to the parameter.
    ASSERT_EQ(audiotest::message(b->setAttrText(CTextString("is-active"), CTextString("true"), true)), "");
    EXPECT_EQ(param->getValues(0).v[0], 1.0);
    ASSERT_EQ(audiotest::message(b->setAttrText(CTextString("is-active"), CTextString("false"), true)), "");
    EXPECT_EQ(param->getValues(0).v[0], 0.0);
}

TEST(ButtonActivity, WithoutAParameterTheToggleIsOnlyVisual)
{
    Editor t;
    CButton* b = addButton(t, false);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isDisabled());
    ASSERT_EQ(audiotest::message(b->setAttrText(CTextString("is-active"), CTextString("true"), true)), "");
    EXPECT_TRUE(b->isActive());
    EXPECT_TRUE(b->isStateActive(CTextString("active")));
}

/// A plug-in control counting its "on-ab" runs.
class CAbCounter : public nrv::CPluginControl {
public:
    static nrv::CObject* create() { return new CAbCounter; }
    static void registerClass(nrv::CClassRecord& record)
    {
        nrv::CPluginControl::registerClass(record);
        record.addEvent("on-ab", [](nrv::CObject* o) {
            ++static_cast<CAbCounter*>(o)->runs;
            return static_cast<nrv::CError*>(nullptr);
        });
    }
    int runs = 0;
};

TEST(ButtonABParam, ClicksWriteTheStateAndParameterChangesOnlyShowIt)
{
    static const bool registered = [] {
        EXPECT_EQ(nrvtest::registerTags({{"test:button-ab", &nrv::CButtonAB::create, &nrv::CButtonAB::registerHandlers},
                                         {"test:ab-view", &nrv::CView::create, &nrv::CView::registerHandlers},
                                         {"test:ab-counter", &CAbCounter::create, &CAbCounter::registerClass},
                                         {"test:ab-clock", &Clock::create, &nrv::registerObjectClass}}),
                  "");
        return true;
    }();
    (void)registered;
    Editor t;
    t.addBridge("ab-bridge", "plugin.modMain.gains");
    t.add(t.ui.bridge, "test:ab-clock", "window-shared-data", {});
    auto* counter = dynamic_cast<CAbCounter*>(t.add(t.ui.bridge, "test:ab-counter", "plugin-control", {}));
    ASSERT_NE(counter, nullptr);
    auto* ab =
        dynamic_cast<nrv::CButtonAB*>(t.add(t.ui.root, "test:button-ab", "ab", {{"is-root-view", "true"}}, false));
    ASSERT_NE(ab, nullptr);
    auto* param = dynamic_cast<CUIParam*>(t.add(ab, "ui:ui-param", "ui-param-ab-state", {{"bridge", "ab-bridge"}}));
    ASSERT_NE(param, nullptr);
    nrv::CObject* labels = t.add(ab, "test:ab-view", "labels", {}, false);
    t.add(labels, "test:ab-view", "a", {});
    t.add(labels, "test:ab-view", "b", {});
    ASSERT_EQ(audiotest::message(labels->initChilds()), "");
    ASSERT_EQ(audiotest::message(ab->initChilds()), "");
    t.audio.set("plugin.modMain.gains", {0});
    t.poll();
    ASSERT_TRUE(ab->getIsActive());
    ASSERT_TRUE(ab->isA());
    const auto click = [&] {
        nrv::CAttrMap args;
        EXPECT_EQ(audiotest::message(ab->runEvent(CTextString("mouse-press"), args)), "");
        EXPECT_EQ(audiotest::message(ab->runEvent(CTextString("mouse-release"), args)), "");
    };
    // Clicks write 1 for B and 0 for A and run "on-ab" each time.
    click();
    EXPECT_FALSE(ab->isA());
    EXPECT_EQ(param->getValues(0).v[0], 1.0);
    EXPECT_EQ(counter->runs, 1);
    click();
    EXPECT_TRUE(ab->isA());
    EXPECT_EQ(param->getValues(0).v[0], 0.0);
    EXPECT_EQ(counter->runs, 2);
    // Values from the parameter, rounded half away from zero: 0 is A.
    struct Case {
        double value;
        bool isA;
    };
    const Case cases[] = {{1.0, false}, {0.4, true}, {0.5, false}, {-0.4, true}, {-0.5, false}, {0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CUIParam::Values v;
        v.v[0] = c.value;
        param->setValues(0, v);
        EXPECT_EQ(ab->isA(), c.isA);
        EXPECT_EQ(ab->isStateActive(CTextString("b-state")), !c.isA);
        // Nothing is written back and "on-ab" does not run.
        EXPECT_EQ(param->getValues(0).v[0], c.value);
        EXPECT_EQ(counter->runs, 2);
    }
}

} // namespace
