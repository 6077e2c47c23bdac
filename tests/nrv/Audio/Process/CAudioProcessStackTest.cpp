/*
 * Runs a stacked test process in a small graph and checks how many copies it keeps, which channels
 * each one serves and what they add to the signal. The Stack fixture turns the test's attributes
 * into a definition; build() then finishes the tree, creates the process, attaches it and sets the
 * first format. Before build() the stack pointer is null, so members and groups can be read only
 * after it. A copy adds 100 to what it gets, so a difference of 300 means three copies in series.
 */
#include "Audio/Process/CAudioProcessStack.h"

#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "ConverterFixture.h"
#include "ProcessTestSupport.h"

#include <gtest/gtest.h>

using processtest::Attrs;
using processtest::desc;

namespace {

struct Stack {
    explicit Stack(Attrs attrs)
    {
        attrs.push_back({"is-stacked", "true"});
        attrs.push_back({"add", "100"});
        def = static_cast<nrv::CAudioProcessDefBase*>(tree.add(nullptr, "test:pass", "st", attrs));
    }
    // Parameters may be given values before this call, as the levels test does: the collector
    // belongs to g, which exists from construction.
    void build(std::vector<nrv::CAudioChannelDesc> channels)
    {
        EXPECT_EQ(tree.finish(), "");
        nrv::CAudioProcessBase* slot = nullptr;
        EXPECT_EQ(processtest::message(def->instantiate(slot, &name, &g.env, 0, 0, &g.pool, false, false)), "");
        // The cast gives null if the definition produced a process that is not a stack, and the
        // assertion below then ends build() before anything is attached.
        stack = dynamic_cast<nrv::CAudioProcessStack*>(slot);
        ASSERT_NE(stack, nullptr);
        g.attach(stack);
        // The value carries both channel and time, for example 2007 for channel 2 at time 7, so a
        // sample from the wrong place changes the difference.
        g.source.signal = [](int c, long t) { return 1000.0 * c + double(t); };
        g.source.setFormat(48000.0, channels);
    }
    /// Output minus input per channel at sample 2.
    std::vector<double> added()
    {
        // The block moves source.position to its end, so sample 2 has time position - 8 + 2, which
        // is 2 in the first block. Channel 1 then has 1002 going in and 1102 coming out: 100. An
        // empty channel yields -1.
        auto out = g.block(8);
        std::vector<double> d;
        for (std::size_t c = 0; c < out.size(); ++c)
            d.push_back(out[c].empty() ? -1 : out[c][2] - (1000.0 * double(c) + double(g.source.position - 8 + 2)));
        return d;
    }
    std::vector<int> elements() const
    {
        std::vector<int> e;
        for (std::uint32_t i = 0; i < stack->memberCount(); ++i)
            e.push_back(stack->member(i)->elementIndex);
        return e;
    }
    // Members are destroyed in reverse order, so g goes before name and tree, which the process
    // was created from.
    processtest::DefTree tree;
    nrv::CAudioProcessDefBase* def = nullptr;
    nrv::CTextString name{"st"};
    processtest::Graph g;
    nrv::CAudioProcessStack* stack = nullptr;
};

} // namespace

TEST(CAudioProcessStack, OneMemberPerChannelGroup)
{
    Stack s(Attrs{});
    // Channels 0 and 2 share group 0 and channel 1 is alone in group 2, so the members' port
    // widths are 2 and 1.
    s.build({desc(0, 0), desc(1, 2), desc(2, 0)});
    EXPECT_EQ(s.added(), (std::vector<double>{100, 100, 100}));
    ASSERT_EQ(s.stack->groupCount(), 2u);
    EXPECT_EQ(s.stack->groupRecord(0).group, 0);
    EXPECT_EQ(s.stack->groupRecord(1).group, 2);
    ASSERT_EQ(s.stack->memberCount(), 2u);
    EXPECT_EQ(s.stack->member(0)->groupIndex, 0);
    EXPECT_EQ(s.stack->member(0)->mainPort->channelCount, 2);
    EXPECT_EQ(s.stack->member(1)->groupIndex, 2);
    EXPECT_EQ(s.stack->member(1)->mainPort->channelCount, 1);
    EXPECT_EQ(s.stack->member(1)->mainPort->slots[0].first, 1);

    // Group 2's channel moves to group 1: its record and member are replaced.
    s.g.source.setFormat(48000.0, {desc(0, 0), desc(1, 1), desc(2, 0)});
    EXPECT_EQ(s.added(), (std::vector<double>{100, 100, 100}));
    ASSERT_EQ(s.stack->groupCount(), 2u);
    EXPECT_EQ(s.stack->groupRecord(1).group, 1);
    EXPECT_EQ(s.stack->member(1)->groupIndex, 1);
}

TEST(CAudioProcessStack, StackParameterSetsTheLevels)
{
    audiotest::ConverterTree conv;
    std::string error;
    // The wide range lets -0.4 and 1e9 through the parameter, so the limits seen below are the
    // stack's own.
    nrv::CAudioParamDef* pdef = conv.addDef("levels", {{"element-size", "1"}, {"converter", "real"},
                                                       {"min-values", "-10"}, {"max-values", "1e12"},
                                                       {"def-values", "3"}},
                                            &error);
    ASSERT_EQ(error, "");
    Stack s(Attrs{{"stack-param", "levels"}, {"stack-index-shift", "1"}});
    // The parameter is found under the instance name, a dot and the stack-param name.
    nrv::CAudioParam* param = s.g.collector.obtainParam(nrv::CTextString("st.levels"));
    param->setInfo(&pdef->getInfo(), nullptr, nullptr);
    auto set = [&](double v) {
        param->setRealValue(v, nullptr, nullptr);
        nrv::CAudioParamPendingList list;
        s.g.collector.takePendingList(list);
        nrv::CAudioParamCollector::applyPendingChanges(list);
    };
    set(3);
    s.build({desc(0, 0), desc(1, 0)});
    EXPECT_EQ(s.added(), (std::vector<double>{300, 300}));
    // Three levels count 0, 1, 2, and the index shift of 1 makes them 1, 2, 3.
    EXPECT_EQ(s.elements(), (std::vector<int>{1, 2, 3}));
    const nrv::CAudioProcessBase* first = s.stack->member(0);
    set(1);
    EXPECT_EQ(s.added(), (std::vector<double>{100, 100}));
    EXPECT_EQ(s.elements(), (std::vector<int>{1}));
    // Going from three levels to one drops members from the end and keeps the first object.
    EXPECT_EQ(s.stack->member(0), first);
    set(2.5);
    EXPECT_EQ(s.added(), (std::vector<double>{300, 300}));
    set(-0.4);
    // No level: the node passes its input straight on.
    EXPECT_EQ(s.added(), (std::vector<double>{0, 0}));
    EXPECT_EQ(s.stack->memberCount(), 0u);
    set(1e9);
    // Called only to run a block with the new level count; the sum is not checked.
    s.added();
    EXPECT_EQ(s.stack->memberCount(), std::uint32_t(nrv::CAudioProcessStack::kMaxLevels));
    set(1);
    EXPECT_EQ(s.added(), (std::vector<double>{100, 100}));
}

TEST(CAudioProcessStack, ChannelStackRenumbersColumns)
{
    Stack s(Attrs{{"is-channel-stack", "true"}});
    s.build({desc(0, 0), desc(1, 0)});
    EXPECT_EQ(s.added(), (std::vector<double>{100, 100}));
    ASSERT_EQ(s.stack->groupCount(), 1u);
    EXPECT_EQ(s.stack->groupRecord(0).columnCount, 2);
    // One member per column, side by side: each channel gains 100, not 200.
    EXPECT_EQ(s.stack->memberCount(), 2u);
    const nrv::CAudioProcessBase* second = s.stack->member(1);
    s.g.source.setFormat(48000.0, {desc(1, 0)});
    s.g.block(8);
    const auto& record = s.stack->groupRecord(0);
    EXPECT_EQ(record.columnCount, 1);
    EXPECT_EQ(record.channelToColumn[1], 0);
    EXPECT_EQ(record.columnToChannel[0], 1);
    ASSERT_EQ(s.stack->memberCount(), 1u);
    // Channel 1 moved from column 1 to column 0 and took its member along instead of getting a new
    // one.
    EXPECT_EQ(s.stack->member(0), second);
}

TEST(CAudioProcessStack, ChannelsOnlyOnOtherPortsMakeNoGroup)
{
    Stack s(Attrs{});
    s.build({desc(0, 0)});
    processtest::TestSource side;
    side.setup(nullptr, nullptr, &s.g.env, 0, 0, &s.g.pool);
    side.connect(s.stack, 1, 0);
    side.setFormat(48000.0, {desc(0, 3)});
    side.blockLength = 8;
    side.process();
    s.added();
    ASSERT_EQ(s.stack->groupCount(), 1u);
    EXPECT_EQ(s.stack->groupRecord(0).group, 0);
    // Port 1 has an entry without channels for group 0.
    ASSERT_EQ(s.stack->groupRecord(0).ports.size(), 2u);
    EXPECT_EQ(s.stack->groupRecord(0).ports[1].channelCount, 0);
    // side is destroyed before s, so the connection is taken down while both ends exist.
    side.disconnect(s.stack, 1, 0);
}

TEST(CAudioProcessStack, SteadyBlocksReuseThePoolsBuffers)
{
    // The members' feeds take the stack's references: a step counted wrong
    // would leak a buffer a block (new allocations) or free one twice.
    Stack s(Attrs{});
    s.build({desc(0, 0), desc(1, 2), desc(2, 0)});
    EXPECT_EQ(s.added(), (std::vector<double>{100, 100, 100}));
    // Counted after the first block, which may still allocate.
    const std::int64_t allocations = s.g.pool.allocationCount();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.added(), (std::vector<double>{100, 100, 100}));
    EXPECT_EQ(s.g.pool.allocationCount(), allocations);
}
