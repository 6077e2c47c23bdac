/*
 * Drives a min-max object and a parameter converter through a live Editor: gains are set on the
 * audio side, a poll carries them to the UI objects, and the tests read back fields, attributes or
 * counted events. Tags must be registered before an Editor builds elements from them, so each test
 * calls registerTags first. gUpdates is shared by the whole process and is therefore zeroed before
 * each write that is measured.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CUIParamConverter.h"

#include <gtest/gtest.h>

using nrv::CTextString;
using uiparamtest::Editor;

namespace {

int gUpdates = 0;

void registerTags()
{
    // The static initializer runs once per process, so further calls from other tests register
    // nothing twice.
    static const bool done = [] {
        // Static, because registerCreator is handed its address and the record has to outlive this
        // lambda.
        static nrv::CClassRecord counter;
        nrv::registerObjectClass(counter);
        counter.addEvent("count", [](nrv::CObject*) -> nrv::CError* {
            ++gUpdates;
            return nullptr;
        });
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:min-max", &nrv::CMinMax::create, &nrv::CMinMax::registerClass},
                      {"ui:ui-param-converter", &nrv::CUIParamConverter::create, nullptr},
                      {"test:object", [] { return new nrv::CObject; }, nullptr},
                  }),
                  "");
        EXPECT_EQ(audiotest::message(nrv::registerCreator(
                      CTextString("test:update-counter"), [] { return new nrv::CObject; }, &counter)),
                  "");
        return true;
    }();
    (void)done;
}

audiotest::Attrs gainsElement(const char* element)
{
    return {{"bridge", "gains-bridge"}, {"element", element}};
}

} // namespace

TEST(CMinMax, TheRangeFollowsItsSources)
{
    struct Case {
        const char* what;
        std::vector<Editor::Child> children;
        double min, max;
    };
    // Elements 0 and 1 hold 3 and 7. A min and a max child together give 3..7; a lone min child
    // leaves the attributes' -1..1 in force instead of mixing into 3..1. "ui-param-minimum" does
    // not count as the min child, so that pair is incomplete too.
    const Case cases[] = {
        {"the parameter's whole range", {{"ui:ui-param", "ui-param-param-min-max", gainsElement("0")}}, -12, 12},
        {"a pair of values",
         {{"ui:ui-param", "ui-param-min", gainsElement("0")}, {"ui:ui-param", "ui-param-max", gainsElement("1")}},
         3,
         7},
        {"only a minimum", {{"ui:ui-param", "ui-param-min", gainsElement("0")}}, -1, 1},
        {"names that only begin alike",
         {{"ui:ui-param", "ui-param-minimum", gainsElement("0")}, {"ui:ui-param", "ui-param-max", gainsElement("1")}},
         -1,
         1},
    };
    registerTags();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor t;
        t.audio.set("plugin.modMain.gains", {3, 7});
        t.addBridge("gains-bridge", "plugin.modMain.gains");
        auto* m = dynamic_cast<nrv::CMinMax*>(
            t.addParent("ui:min-max", "range", {{"min", "-1"}, {"max", "1"}, {"scale-power", "1.0"}}, c.children));
        ASSERT_EQ(t.error, "");
        t.poll();
        EXPECT_EQ(m->minValue, c.min);
        EXPECT_EQ(m->maxValue, c.max);
        EXPECT_EQ(m->scalePower, 1.0);
        EXPECT_TRUE(m->isFullyConnected());
    }
}

TEST(CMinMax, OnlyARealChangeIsAnnounced)
{
    registerTags();
    Editor t;
    // The final false leaves the object open for writes, which the setAttrText calls below depend
    // on.
    nrv::CObject* m = t.addParent("ui:min-max", "range", {{"min", "-1"}, {"max", "1"}}, {}, false);
    nrv::CObject* counter = nullptr;
    ASSERT_EQ(
        audiotest::message(t.ui.root->addChild(counter, CTextString("test:update-counter"), CTextString("c"), false)),
        "");
    counter->listenObject(m->getFullName(), CTextString("min-max-update"), CTextString("count"));
    struct Case {
        const char* value;
        int updates;
    };
    // The cases run in order on one object, so each is compared with what the previous one left.
    // -1.0000000000000001 rounds to the double -1 and is no change. "nonsense" raises no error and
    // announces one change from -2; the "0" after it announces none, so the minimum was 0 already.
    const Case cases[] = {{"-1", 0}, {"-1.0000000000000001", 0}, {"-2", 1}, {"nonsense", 1}, {"0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gUpdates = 0;
        ASSERT_EQ(audiotest::message(m->setAttrText(CTextString("min"), CTextString(c.value), true)), "");
        EXPECT_EQ(gUpdates, c.updates);
    }
}

TEST(CUIParamConverter, TheValueIsWrittenToTheTargetAttribute)
{
    struct Case {
        double value;
        audiotest::Attrs attrs;
        const char* written;
    };
    // Halves round away from zero, and the increment is added after rounding: -2.5 becomes -3, and
    // -3 + 4 gives 1, where adding first would give 1.5 and then 2. The sign is tested on that
    // final result, so 1 is written although the parameter is negative.
    const Case cases[] = {
        {2.5, {{"is-integer", "true"}, {"incr", "0"}}, "3"},
        {-2.5, {{"is-integer", "true"}}, "-3"},
        // The first update, before the information arrives, wrote 0; the
        // negative result then leaves it.
        {-2.5, {{"is-integer", "true"}, {"is-ignore-negative", "true"}}, "0"},
        {-2.5, {{"is-integer", "true"}, {"is-ignore-negative", "true"}, {"incr", "4"}}, "1"},
        {2.25, {{"incr", "0.5"}}, "2.75"},
    };
    registerTags();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        Editor t;
        t.addBridge("gains-bridge", "plugin.modMain.gains");
        // The target is left open for writes, as the definitions' objects are.
        nrv::CObject* target = t.addParent("test:object", "list", {{"value-count", "untouched"}}, {}, false);
        audiotest::Attrs attrs = {{"target", "list"}, {"attr", "value-count"}};
        attrs.insert(attrs.end(), c.attrs.begin(), c.attrs.end());
        t.addParent("ui:ui-param-converter", "count", attrs, {{"ui:ui-param", "value", gainsElement("0")}});
        ASSERT_EQ(t.error, "");
        // Two polls are needed: the first brings the parameter's information, the second the value
        // set in between.
        t.poll();
        t.audio.set("plugin.modMain.gains", {c.value});
        t.poll();
        const std::string text = audiotest::S(target->getAttrText(CTextString("value-count")));
        // The fraction is compared as a number, so its text may carry any count of digits; the
        // integer results must match as text, without decimals.
        if (std::string(c.written) == "2.75")
            EXPECT_EQ(target->getAttrDouble(CTextString("value-count")), 2.75);
        else
            EXPECT_EQ(text, c.written);
    }
}
