/*
 * Feeds hand-built messages to a CVizExchange and checks what reaches a listener. vizData writes a
 * message block, run strips its command name and passes the rest to processVizData, and Display
 * logs the callbacks as text, so that one vector comparison covers both content and order.
 * Exchange makes the object under test inside an Editor tree, by default with an inactivity limit
 * of three frames. Time comes from two sources: the clock carried in the messages decides when
 * data is delivered, and calls of onFrame drive the inactivity count.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "Audio/Viz/CAudioVizDataMeter.h"
#include "Core/CMemoryReader.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CVizExchange.h"

#include <gtest/gtest.h>

using nrv::CTextString;
using uiparamtest::Editor;
using Calls = std::vector<std::string>;

namespace {

class Display : public nrv::CVizListener {
public:
    void onVizInactive(nrv::CVizListenerEntry&) override { calls.push_back("inactive"); }
    void onVizData(const CTextString& name, const nrv::CAudioVizData& data, std::int32_t) override
    {
        char t[32];
        std::snprintf(t, sizeof t, "%g", data.time);
        calls.push_back(audiotest::S(name) + " " + t);
    }
    Calls calls;
};

struct Item {
    double time;
    std::int32_t slot;
};

/// A "viz-data" payload: the current time, one group of meters named name.
nrv::CByteArray vizData(double now, const char* name, const std::vector<Item>& items)
{
    nrv::CParamInterfaceMessage m("viz-data");
    m.stream().writeDouble(now);
    // A count of zero ends the list of groups, so without items the message is just the clock and
    // that terminator, which moves the time on without bringing data.
    if (!items.empty()) {
        m.stream().writeUInt32(std::uint32_t(items.size()));
        m.stream().writeString(CTextString(name));
        for (const Item& i : items) {
            nrv::CAudioVizDataMeter meter;
            meter.time = i.time;
            meter.slot = i.slot;
            EXPECT_EQ(audiotest::message(nrv::CAudioVizData::writeRecord(m.stream(), meter)), "");
        }
    }
    m.stream().writeUInt32(0);
    nrv::CByteArray block;
    m.detach(block);
    return block;
}

std::string run(nrv::CVizExchange& x, const nrv::CByteArray& block)
{
    // The block begins with the command name, which has to be read off first because
    // processVizData starts at the clock. An empty result means success.
    nrv::CMemoryReader reader(block);
    CTextString command;
    reader.readString(command);
    return audiotest::message(x.processVizData(reader));
}

struct Exchange {
    explicit Exchange(audiotest::Attrs attrs = {{"fps", "10"}, {"inactive-timeout", "0.3"}})
    {
        // The tag is registered once per process; later instances reuse the stored result, so a
        // refused registration fails their tests as well.
        static const bool done =
            nrvtest::registerTags({{"ui:viz-exchange", &nrv::CVizExchange::create, &nrv::CVizExchange::registerClass}})
                .empty();
        EXPECT_TRUE(done);
        attrs.insert(attrs.begin(), {"interface-client", "ui.interface-client"});
        x = dynamic_cast<nrv::CVizExchange*>(t.addParent("ui:viz-exchange", "viz", attrs, {}));
    }
    Editor t;
    nrv::CVizExchange* x = nullptr;
};

} // namespace

TEST(CVizExchange, DataWaitsForItsTimeButNotForever)
{
    Exchange e;
    ASSERT_EQ(e.t.error, "");
    Display d;
    e.x->addListener(CTextString("meter"), &d, 3);
    // 1.5 waits; 10 is too far ahead of the stream and expires at once;
    // slot 4 is another display's.
    ASSERT_EQ(run(*e.x, vizData(1.0, "meter", {{0.5, 3}, {1.5, 3}, {10.0, 3}, {0.5, 4}})), "");
    EXPECT_EQ(d.calls, (Calls{"meter 0.5"}));
    EXPECT_EQ(e.x->pendingCount(), 1u);
    // At 2.0 the waiting 1.5 comes out ahead of the newly sent 1.8.
    ASSERT_EQ(run(*e.x, vizData(2.0, "meter", {{1.8, 3}})), "");
    EXPECT_EQ(d.calls, (Calls{"meter 0.5", "meter 1.5", "meter 1.8"}));
    // The clock is now past 10.0, so that value would appear here had it been held back instead of
    // dropped.
    ASSERT_EQ(run(*e.x, vizData(11.0, "meter", {})), "");
    EXPECT_EQ(d.calls.size(), 3u);
    EXPECT_EQ(e.x->pendingCount(), 0u);
}

TEST(CVizExchange, AClockThatJumpsBackDropsWhatItLeftAhead)
{
    Exchange e;
    Display d;
    e.x->addListener(CTextString("meter"), &d, 3);
    ASSERT_EQ(run(*e.x, vizData(100.0, "meter", {{101.0, 3}})), "");
    EXPECT_EQ(e.x->pendingCount(), 1u);
    // The stream restarted: 101 is now far in the future and expires.
    ASSERT_EQ(run(*e.x, vizData(0.5, "meter", {})), "");
    EXPECT_EQ(e.x->pendingCount(), 0u);
    // The clock passes 101 again, which would deliver the value if it were still stored.
    ASSERT_EQ(run(*e.x, vizData(200.0, "meter", {})), "");
    EXPECT_TRUE(d.calls.empty());
}

TEST(CVizExchange, InactivityIsToldOnceUntilDataComesAgain)
{
    Exchange e;
    Display d;
    e.x->addListener(CTextString("meter"), &d, 3);
    ASSERT_EQ(e.x->getInactiveFrames(), 3);
    // Six frames are twice the limit of 10 fps × 0.3 s = 3, so a repeated notice would show up as
    // a second entry.
    for (int i = 0; i < 6; ++i)
        e.x->onFrame();
    EXPECT_EQ(d.calls, (Calls{"inactive"}));
    ASSERT_EQ(run(*e.x, vizData(1.0, "meter", {{1.0, 3}})), "");
    for (int i = 0; i < 3; ++i)
        e.x->onFrame();
    EXPECT_EQ(d.calls, (Calls{"inactive", "meter 1", "inactive"}));
    // "stop-viz" freezes the counting.
    ASSERT_EQ(run(*e.x, vizData(2.0, "meter", {{2.0, 3}})), "");
    nrv::CAttrMap none;
    e.x->processorInterface().stopViz(none);
    // Five frames exceed the limit of three, yet no further "inactive" may follow.
    for (int i = 0; i < 5; ++i)
        e.x->onFrame();
    EXPECT_EQ(d.calls.back(), "meter 2");
}

TEST(CVizExchange, TheTimeoutInFrames)
{
    struct Case {
        const char* fps;
        const char* timeout;
        std::int32_t frames;
    };
    // The limit is fps × timeout: 40 × 0.6 = 24. A zero or absent timeout gives 20 at 40 fps, half
    // a second, and 25 × 0.01 = 0.25 comes out as 1, not 0.
    const Case cases[] = {{"40", "0.6", 24}, {"40", "0", 20}, {"40", nullptr, 20}, {"25", "0.01", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        audiotest::Attrs attrs;
        if (c.timeout)
            attrs.push_back({"inactive-timeout", c.timeout});
        attrs.push_back({"fps", c.fps});
        Exchange e(attrs);
        ASSERT_EQ(e.t.error, "");
        EXPECT_EQ(e.x->getInactiveFrames(), c.frames);
    }
}

TEST(CVizExchange, ExportSlotNamesAreReplacedAndAnnounced)
{
    Exchange e;
    nrv::CParamInterfaceMessage m("export-slot-names");
    m.stream().writeUInt32(2);
    m.stream().writeUInt32(0);
    m.stream().writeString(CTextString("In"));
    m.stream().writeUInt32(5);
    m.stream().writeString(CTextString("Out"));
    nrv::CByteArray block;
    m.detach(block);
    nrv::CMemoryReader reader(block);
    CTextString command;
    reader.readString(command);
    ASSERT_EQ(audiotest::message(e.x->processExportSlotNames(reader)), "");
    ASSERT_EQ(e.x->exportSlotNames().size(), 2u);
    EXPECT_EQ(audiotest::S(e.x->exportSlotNames().find(5)->value), "Out");
    // A message without names has to leave the map empty: its content replaces the two earlier
    // names and is not merged with them.
    nrv::CParamInterfaceMessage empty("export-slot-names");
    empty.stream().writeUInt32(0);
    empty.detach(block);
    nrv::CMemoryReader again(block);
    again.readString(command);
    ASSERT_EQ(audiotest::message(e.x->processExportSlotNames(again)), "");
    EXPECT_EQ(e.x->exportSlotNames().size(), 0u);
}
