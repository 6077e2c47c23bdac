/*
 * Checks the bridge as the UI's mirror of an audio parameter: writes through it reach the audio
 * side at once, while changes made on the audio side reach the mirror at a poll. The tests read
 * t.audio for one side and the bridge's getters for the other. The first poll also brings the
 * parameter information, so it precedes the writes. Undo steps follow a fixed order: beginUndo,
 * writes, submitUndo, then a poll before the steps are counted.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using nrv::CParamBridge;
using nrv::CTextString;
using uiparamtest::Editor;

namespace {

constexpr const char* kGains = "plugin.modMain.gains";

// Fills slot 0 only, which is enough for the gains, whose elements have a single value slot.
CParamBridge::Values one(double v)
{
    CParamBridge::Values r;
    r.v[0] = v;
    return r;
}

// Reads the audio side directly, past the mirror, so a comparison shows what was really sent.
std::vector<double> audioValues(Editor& t, std::int32_t group, std::int32_t n)
{
    std::vector<double> out;
    for (std::int32_t e = 0; e < n; ++e)
        out.push_back(t.audio.value(kGains, group, e));
    return out;
}

} // namespace

TEST(CParamBridge, InformationArrivesWithTheValuesAtTheFirstPoll)
{
    Editor t;
    t.audio.set(kGains, {1, 2, 3});
    CParamBridge* b = t.addBridge("gains-bridge", kGains);
    ASSERT_EQ(t.error, "");
    EXPECT_FALSE(b->hasParamInfo());
    // Without information the normalized default is 0.5. After the poll the same number follows
    // from the range: (0 + 12) / 24.
    EXPECT_EQ(b->getDefaultNormalizedValue(0, 0), 0.5);
    t.poll();
    ASSERT_TRUE(b->hasParamInfo());
    EXPECT_EQ(b->getElementCount(0), 3);
    CParamBridge::Values v;
    b->getValues(0, 2, v);
    EXPECT_EQ(v.v[0], 3.0);
    // The converter is linear over -12..12.
    b->getNormalizedValues(0, 2, v);
    EXPECT_DOUBLE_EQ(v.v[0], 15.0 / 24.0);
    EXPECT_DOUBLE_EQ(b->getDefaultNormalizedValue(0, 0), 0.5);
}

TEST(CParamBridge, AWritePastTheEndFillsTheGapWithDefaults)
{
    Editor t;
    t.audio.set(kGains, {1, 2, 3});
    CParamBridge* b = t.addBridge("gains-bridge", kGains);
    t.poll();
    b->setValues(0, 5, one(7));
    // Elements 3 and 4 take the defaults (0), element 5 the new value, on
    // both sides.
    EXPECT_EQ(audioValues(t, 0, 6), (std::vector<double>{1, 2, 3, 0, 0, 7}));
    // There is no poll after the write, so the mirror must have grown from 3 to 6 elements and
    // filled its own gap by itself.
    EXPECT_EQ(b->getElementCount(0), 6);
    CParamBridge::Values v;
    b->getValues(0, 4, v);
    EXPECT_EQ(v.v[0], 0.0);
}

TEST(CParamBridge, WritesAreClampedIntoTheSlotRange)
{
    struct Case {
        const char* what;
        bool normalized;
        double in;
        double sent;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN ends at the minimum in both forms, so it never reaches the audio side. Normalized input
    // is limited to 0..1 and then spread over the range: 0.5 gives -12 + 0.5 * 24 = 0, and 1.7
    // counts as 1 and gives 12.
    const Case cases[] = {
        {"above the maximum", false, 30, 12},  {"below the minimum", false, -30, -12},
        {"inside", false, 4.5, 4.5},           {"NaN", false, nan, -12},
        {"normalized above 1", true, 1.7, 12}, {"normalized below 0", true, -0.2, -12},
        {"normalized half", true, 0.5, 0},     {"normalized NaN", true, nan, -12},
    };
    // One editor serves all cases on the same element. Neighbouring cases expect different values,
    // so a write that got lost would show up as the previous result.
    Editor t;
    CParamBridge* b = t.addBridge("gains-bridge", kGains);
    t.poll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.normalized)
            b->setNormalizedValues(0, 1, one(c.in));
        else
            b->setValues(0, 1, one(c.in));
        EXPECT_EQ(t.audio.value(kGains, 0, 1), c.sent);
        // The mirror must hold the clamped value too, not the raw input, or the UI would show 30
        // while the audio side plays 12.
        CParamBridge::Values v;
        b->getValues(0, 1, v);
        EXPECT_EQ(v.v[0], c.sent);
    }
}

TEST(CParamBridge, TextWritesConvertOrChangeNothing)
{
    Editor t;
    CParamBridge* b = t.addBridge("gains-bridge", kGains);
    t.poll();
    b->setText(0, 0, 0, CTextString("5.25"));
    EXPECT_EQ(t.audio.value(kGains, 0, 0), 5.25);
    // Text that does not convert is dropped as a whole; the earlier 5.25 stays rather than turning
    // into 0 or a limit.
    b->setText(0, 0, 0, CTextString("loud"));
    EXPECT_EQ(t.audio.value(kGains, 0, 0), 5.25);
    // A slot beyond the value count and a negative group change nothing.
    b->setText(0, 0, 1, CTextString("1"));
    b->setValues(-1, 0, one(2));
    EXPECT_EQ(t.audio.value(kGains, 0, 0), 5.25);
}

TEST(CParamBridge, StringWritesAddAnItemAndSendItsId)
{
    Editor t;
    CParamBridge* b = t.addBridge("name-bridge", "plugin.modMain.preset-name");
    t.poll();
    ASSERT_TRUE(b->hasParamInfo());
    CTextString text;
    b->getText(0, 0, 0, text, 0);
    EXPECT_EQ(audiotest::S(text), "Default");
    // A string parameter's value is the id of a text item, so writing a new text first adds the
    // item and then sends its id.
    b->setText(0, 0, 0, CTextString("Warm"));
    b->getText(0, 0, 0, text, 0);
    EXPECT_EQ(audiotest::S(text), "Warm");
    // The audio side holds the text under the id it received.
    nrv::CAudioParam* p = t.audio.param("plugin.modMain.preset-name");
    // Opened before currentValues is touched and alive to the end of the test, so it covers both
    // the read of the id and the lookup of its text.
    nrv::CAudioParam::Section section(*p, nullptr);
    const std::int32_t id = std::int32_t(p->currentValues().getValue(0, 0, -1));
    EXPECT_EQ(audiotest::S(p->currentValues().getData().getString(id)), "Warm");
}

TEST(CParamBridge, UndoStepsAreNamedAfterTheParameterAndItsGroups)
{
    Editor t;
    CParamBridge* b = t.addBridge("gains-bridge", kGains);
    t.poll();
    // The expected names are built from the live parameter and groups, so the test checks how they
    // are put together and not their wording.
    const std::string name = audiotest::S(b->getParamInfo()->name);
    const std::string g0 = audiotest::S(t.ui.client->getGroupName(0));
    const std::string g1 = audiotest::S(t.ui.client->getGroupName(1));
    struct Case {
        std::vector<std::int32_t> groups;
        std::string expected;
    };
    // With an empty list the name shows group 0 alone. With {0, 1} both groups are listed, joined
    // by a comma, although the write below touches group 0 only.
    const Case cases[] = {{{}, name + " change (" + g0 + ")"}, {{0, 1}, name + " change (" + g0 + ", " + g1 + ")"}};
    for (const Case& c : cases) {
        const std::int32_t before = t.undoCount();
        nrv::CSmallArray<std::int32_t, 4> groups;
        for (std::int32_t g : c.groups)
            groups.add(g);
        b->beginUndo(0, false, -1, &groups);
        // An open step has no content until a write happens inside it.
        EXPECT_FALSE(b->getHasUndoContent());
        b->setValues(0, 0, one(1));
        EXPECT_TRUE(b->getHasUndoContent());
        b->submitUndo();
        // -1 means that no step is held any more, so the next beginUndo starts afresh.
        EXPECT_EQ(b->getUndoId(), -1);
        t.poll();
        EXPECT_EQ(t.undoCount(), before + 1);
        EXPECT_EQ(t.lastUndoName(), c.expected);
    }
}

TEST(CParamBridge, ResetEventMakesItsOwnStepOnlyWithoutAHeldOne)
{
    Editor t;
    t.audio.set(kGains, {5, 6, 7});
    CParamBridge* b = t.addBridge("gains-bridge", kGains);
    t.poll();
    const std::string name = audiotest::S(b->getParamInfo()->name);
    const std::int32_t before = t.undoCount();
    nrv::CAttrMap args;
    nrv::setMapInteger(args, "group", 0);
    nrv::setMapInteger(args, "element", 1);
    // Asks for a step of the reset's own. Element 1 goes from 6 to the default 0, and the step is
    // named "reset" instead of "change".
    args.obtain(CTextString("do-create-undo"))->value.setBoolean(true);
    ASSERT_EQ(audiotest::message(b->runEvent(CTextString("reset"), args)), "");
    t.poll();
    EXPECT_EQ(t.audio.value(kGains, 0, 1), 0.0);
    EXPECT_EQ(t.undoCount(), before + 1);
    EXPECT_EQ(t.lastUndoName(), name + " reset (" + audiotest::S(t.ui.client->getGroupName(0)) + ")");
    // With a held step the reset joins it and submits nothing.
    b->beginUndo(0, false, -1, nullptr);
    // args still carries do-create-undo, so the unchanged undo count shows that a held step takes
    // precedence over the request.
    nrv::setMapInteger(args, "element", 2);
    ASSERT_EQ(audiotest::message(b->runEvent(CTextString("reset"), args)), "");
    t.poll();
    EXPECT_EQ(t.audio.value(kGains, 0, 2), 0.0);
    EXPECT_EQ(t.undoCount(), before + 1);
    EXPECT_TRUE(b->getHasUndoContent());
    b->submitUndo();
    t.poll();
    EXPECT_EQ(t.undoCount(), before + 2);
}

TEST(CParamBridge, HostChangesReachTheMirrorAtTheNextPoll)
{
    Editor t;
    CParamBridge* b = t.addBridge("gains-bridge", kGains);
    t.poll();
    t.audio.set(kGains, {-3, 4});
    CParamBridge::Values v;
    b->getValues(0, 1, v);
    // The audio side already holds 4 here; the mirror keeps the default 0 until the poll.
    EXPECT_EQ(v.v[0], 0.0);
    t.poll();
    b->getValues(0, 1, v);
    EXPECT_EQ(v.v[0], 4.0);
}
