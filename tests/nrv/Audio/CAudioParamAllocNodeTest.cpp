/*
 * Checks which parameter changes reach which allocation nodes. A node ties a parameter to three
 * variables of its user: a pointer to the values, a changed flag and a bit mask of groups. Adding
 * a node fills the pointer and the mask; a later change that concerns its group and element raises
 * the flag and sets the mask. Nodes write through the addresses they were given, so the Binding
 * that holds these variables must stay in place until the last such write.
 */
#include "Audio/Params/CAudioParamAllocNode.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using audiotest::ConverterTree;
using nrv::CAudioParam;
using nrv::CAudioParamChange;

namespace {

struct Binding {
    std::uint8_t changed = 0;
    // No expected result uses this pattern, so finding it again proves that the mask was not
    // written.
    std::int32_t mask = 0x55;
    nrv::CAudioParamAllocNode* node = nullptr;
    const nrv::CAudioParamStorage* values = nullptr;
};

void directChange(CAudioParam* p, int group, int first, int count, bool truncate, bool singleGroup = false,
                  bool singleElement = false)
{
    // The change holds only a pointer to these values, so they must live until the notification
    // returns.
    std::vector<double> v(std::size_t(count), 1.0);
    CAudioParamChange c;
    c.group = group;
    c.first = first;
    c.count = count;
    c.truncate = truncate;
    c.format = p->audioValues().getFormat();
    // The two flags are set on the change's own format, which lets a case claim a single group or
    // element whatever the parameter stores.
    c.format.isSingleGroup = singleGroup;
    c.format.isSingleElement = singleElement;
    c.values = v.data();
    // This only notifies the nodes; applyChange() is not involved, so the helper itself stores no
    // values.
    p->notifyAllocNodes(c);
}

} // namespace

TEST(CAudioParamAllocNode, InitialMasks)
{
    nrv::CAudioParamCollector collector;
    CAudioParam* p = collector.obtainParam(nrv::CTextString("p"));
    Binding none;
    // A group of -1 binds the node to all groups, and an element of -1 to all elements.
    none.node = p->addAllocNode(none.values, &none.changed, &none.mask, -1, -1);
    EXPECT_EQ(none.mask, 0); // no format yet
    EXPECT_EQ(none.values, &p->audioValues());
    nrv::CAudioParamChangeContext direct;
    direct.direct = true;
    const double v = 1;
    CAudioParamChange c;
    c.group = 2;
    c.count = 1;
    c.values = &v;
    c.group = CAudioParamChange::kFormatGroup;
    // The direct context makes the change take effect on the audio side at once, without a pending
    // list. The default group goes first and gives the parameter its format; setting group 2 then
    // leaves groups 0 to 2, hence the count of 3.
    p->applyChange(c, nullptr, &direct);
    c.group = 2;
    p->applyChange(c, nullptr, &direct);
    ASSERT_EQ(p->audioValues().getGroupCount(), 3);
    EXPECT_EQ(none.changed, 1);
    struct Case {
        int group;
        int mask;
    };
    // Each existing group has the bit 1 << group: three groups give 1 + 2 + 4 = 7, and group 2
    // alone gives 4. Group 5 does not exist, so its mask is 0.
    for (const Case& k : {Case{-1, 7}, Case{0, 1}, Case{2, 4}, Case{5, 0}}) {
        SCOPED_TRACE(k.group);
        Binding b;
        b.node = p->addAllocNode(b.values, &b.changed, &b.mask, k.group, -1);
        EXPECT_EQ(b.mask, k.mask);
        // Adding a node fills its mask but does not count as a change.
        EXPECT_EQ(b.changed, 0);
        p->removeAllocNode(b.node);
    }
    p->removeAllocNode(none.node);
}

TEST(CAudioParamAllocNode, WhichChangesReachWhichNodes)
{
    nrv::CAudioParamCollector collector;
    CAudioParam* p = collector.obtainParam(nrv::CTextString("p"));
    struct Case {
        const char* name;
        int nodeGroup, nodeElement;
        int group, first, count;
        bool truncate, singleGroup, singleElement;
        bool reached;
        int mask;
    };
    // The mask names the group that changed, not the node's group: with a single group, group 0
    // stands for all, so a node on group 2 gets bit 0. A truncating change to elements 2 and 3
    // also reaches element 7, which it cuts off, but not element 1 before it. With a single
    // element, element 0 stands for all. Group 31 uses the sign bit, which gives INT32_MIN.
    const Case cases[] = {
        {"default group reaches all", 3, 5, CAudioParamChange::kFormatGroup, 0, 1, true, false, false, true, -1},
        {"single group, group 0", 2, -1, 0, 0, 1, false, true, false, true, 1},
        {"single group, group 1 to group 2", 2, -1, 1, 0, 1, false, true, false, false, 0x55},
        {"group 1 to group 1", 1, -1, 1, 0, 1, false, false, false, true, 2},
        {"group 1 to all groups", -1, -1, 1, 0, 1, false, false, false, true, 2},
        {"truncating 2..3 reaches 7", 0, 7, 0, 2, 2, true, false, false, true, 1},
        {"2..3 misses 7", 0, 7, 0, 2, 2, false, false, false, false, 0x55},
        {"2..3 misses 1", 0, 1, 0, 2, 2, true, false, false, false, 0x55},
        {"single element from 0", 0, 7, 0, 0, 1, false, false, true, true, 1},
        {"3 of 2..3", 0, 3, 0, 2, 2, false, false, false, true, 1},
        // Groups past the mask's 32 bits have no bit of their own: the
        // module re-reads every group.
        {"group 31 to all groups", -1, -1, 31, 0, 1, false, false, false, true, INT32_MIN},
        {"group 32 to all groups", -1, -1, 32, 0, 1, false, false, false, true, -1},
        {"group 40 to group 40", 40, -1, 40, 0, 1, false, false, false, true, -1},
        {"group -5 to all groups", -1, -1, -5, 0, 1, false, false, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Binding b;
        b.node = p->addAllocNode(b.values, &b.changed, &b.mask, c.nodeGroup, c.nodeElement);
        // Adding the node has just written the initial mask, so the marker has to be put back
        // before the change.
        b.mask = 0x55;
        directChange(p, c.group, c.first, c.count, c.truncate, c.singleGroup, c.singleElement);
        EXPECT_EQ(b.changed, c.reached ? 1 : 0);
        EXPECT_EQ(b.mask, c.mask);
        // Without this the next case would notify a node whose Binding has gone out of scope.
        p->removeAllocNode(b.node);
    }
}

TEST(CAudioParamAllocNode, PendingChangesRaiseTheFlagsOnTheAudioThread)
{
    nrv::CAudioEnv env;
    nrv::CAudioParamCollector collector;
    collector.setEnv(&env);
    CAudioParam* p = collector.obtainParam(nrv::CTextString("p"));
    // The vector gets its full size at once and must not grow, since the nodes keep the addresses
    // of its elements.
    std::vector<Binding> bindings(40);
    for (Binding& b : bindings) // several pool blocks
        b.node = p->addAllocNode(b.values, &b.changed, &b.mask, -1, -1);
    const double v = 3;
    CAudioParamChange c;
    c.group = CAudioParamChange::kFormatGroup;
    c.count = 1;
    c.values = &v;
    // Without a direct context the change only waits in the collector, and the flags stay down.
    p->applyChange(c, nullptr, nullptr);
    EXPECT_EQ(bindings[0].changed, 0); // not applied to the audio side yet
    // Two steps are needed: the waiting changes are moved into a list, and applying that list
    // raises the flags.
    nrv::CAudioParamPendingList list;
    collector.takePendingList(list);
    nrv::CAudioParamCollector::applyPendingChanges(list);
    for (const Binding& b : bindings) {
        EXPECT_EQ(b.changed, 1);
        // A change of the default group affects every group, so all bits are set.
        EXPECT_EQ(b.mask, -1);
    }
    // Removing every second node leaves gaps between nodes in use, and a node added afterwards
    // must still work.
    for (std::size_t i = 0; i < bindings.size(); i += 2)
        p->removeAllocNode(bindings[i].node);
    Binding again;
    again.node = p->addAllocNode(again.values, &again.changed, &again.mask, 0, -1);
    EXPECT_EQ(again.mask, 1);
}

TEST(CAudioParamAllocDef, AttributeErrors)
{
    ConverterTree tree;
    struct Case {
        audiotest::Attrs attrs;
        const char* message;
    };
    // The name is checked before the index, and the index error quotes both. An empty message
    // marks the case that must succeed.
    const Case cases[] = {
        {{}, "Invalid parameter name specified."},
        {{{"param-name", "gain"}, {"index", "-1"}}, "Invalid parameter's 'gain' index '-1' specified."},
        {{{"param-name", "gain"}, {"index", "2"}, {"use-all-groups", "true"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The definition is created outside the tree, so the test deletes it itself. Attributes
        // are set before init(), which checks them.
        auto* def = new nrv::CAudioParamAllocDef;
        for (const auto& [k, v] : c.attrs)
            def->setAttrText(nrv::CTextString(k), nrv::CTextString(v.c_str()), false);
        EXPECT_EQ(audiotest::message(def->init()), c.message);
        if (!*c.message) {
            EXPECT_EQ(def->getIndex(), 2);
            EXPECT_TRUE(def->getUseAllGroups());
            // This attribute was not given, so it must stay false although its counterpart for
            // groups is true.
            EXPECT_FALSE(def->getUseAllElements());
        }
        delete def;
    }
}
