/*
 * Builds small composites from definitions made in code and checks which children get a process,
 * how links are resolved between them, the order they run in and the samples that come out. The
 * Composite fixture first collects children and links under one main definition; build() finishes
 * the tree, instantiates it and attaches it to a source and an output. Tests then run blocks,
 * sometimes after a parameter change, and read both the signal and the live links. A test child
 * adds its own constant to its input, so the total tells which children the signal went through.
 */
#include "Audio/Process/CAudioProcess.h"

#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Process/CAudioProcessDef.h"
#include "Audio/Process/CAudioProcessStack.h"
#include "Audio/Process/ProcessNames.h"
#include "ConverterFixture.h"
#include "ProcessTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using processtest::Attrs;
using processtest::desc;

namespace {

/// A composite built from definitions made in code, fed by the test source.
struct Composite {
    Composite() : name("main") {}
    // Must come before pass(), node() and link(), which add to mainDef. With auto links the
    // children are chained in the order they were added; passing {} leaves only the explicit
    // links.
    nrv::CObject* def(const Attrs& attrs = {{"is-auto-links", "true"}})
    {
        mainDef = tree.add(nullptr, "audio:process-def", "main", attrs);
        return mainDef;
    }
    nrv::CObject* pass(const char* shortName, double add, Attrs more = {})
    {
        more.push_back({"add", std::to_string(add)});
        return tree.add(mainDef, "test:pass", shortName, more);
    }
    nrv::CObject* node(const char* shortName) { return tree.add(mainDef, "audio:modNode", shortName); }
    // An end is a child's name with an optional port, as in "mix/1", or "*" for the composite's
    // own input or output. The counter gives each link definition a name of its own.
    void link(const char* src, const char* dst, Attrs more = {})
    {
        more.push_back({"src", src});
        more.push_back({"dst", dst});
        tree.add(mainDef, "audio:process-link", ("l" + std::to_string(links++)).c_str(), more);
    }
    /// Builds the composite; the first error's message.
    std::string build()
    {
        std::string e = tree.finish();
        if (!e.empty())
            return e;
        nrv::CAudioProcessBase* slot = nullptr;
        e = processtest::message(static_cast<nrv::CAudioProcessDef*>(mainDef)
                                     ->instantiate(slot, &name, &g.env, 0, 0, &g.pool, false, false));
        // Without a process there is nothing to attach, so comp stays null and a test must not go
        // on to read it.
        if (!slot)
            return e;
        comp = static_cast<nrv::CAudioProcess*>(slot);
        g.attach(comp);
        g.source.setFormat(48000.0, {desc(0)});
        // The input is its own sample time, so an expected output can be worked out from
        // source.position alone.
        g.source.signal = [](int, long t) { return double(t); };
        return e;
    }
    /// The live links that end at a child ("source:port>port"), sorted.
    std::set<std::string> linksTo(const char* shortName) const
    {
        // A name with no entry selects the composite's output links; the tests pass "nothing" for
        // that. A misspelled child name therefore also shows the output's links instead of
        // failing.
        const nrv::CAudioProcessEntry* e = comp->findEntry(nrv::CTextString(shortName));
        return describe(e ? e->links : comp->getOutputLinks());
    }
    static std::set<std::string> describe(const nrv::CSmallArray<nrv::CAudioProcessLink, 2>& links)
    {
        std::set<std::string> out;
        // A link object can remain with a count of zero, so only those with a positive count are
        // listed. A null source is the composite's input and is written as "*".
        for (const nrv::CAudioProcessLink& l : links)
            if (l.count > 0)
                out.insert((l.source ? nrv::shortNameOf(l.source->name).toUtf8() : std::string("*")) + ":" +
                           std::to_string(l.sourcePort) + ">" + std::to_string(l.destPort));
        return out;
    }
    bool hasNode(const char* shortName) const
    {
        // An entry can exist while its process is null, so both are tested; a false result does
        // not tell which of the two was missing.
        const nrv::CAudioProcessEntry* e = comp->findEntry(nrv::CTextString(shortName));
        return e && e->process;
    }
    /// Output sample 5 of a block minus the input sample.
    double gain(int length = 16)
    {
        // The length must be above 5. After the block source.position is at its end, so sample 5
        // has time position - length + 5: in a first block of 16 that is 16 - 16 + 5 = 5. With no
        // output the result is -1.
        auto out = g.block(length);
        if (out.empty() || out[0].empty())
            return -1.0;
        return out[0][5] - double(g.source.position - length + 5);
    }
    processtest::DefTree tree;
    nrv::CObject* mainDef = nullptr;
    nrv::CTextString name;
    processtest::Graph g;
    nrv::CAudioProcess* comp = nullptr;
    int links = 0;
};

using Links = std::set<std::string>;

/// The equalizer's main chain with test modules standing for the router,
/// coders, equalizer, gain, solo and bypass modules.
void equalizerChain(Composite& c)
{
    c.def();
    c.pass("modInRouter", 1);
    c.node("modInputNode");
    // The encoder and the decoder share state id 31, so the one bypass state defined at the end
    // switches both.
    c.pass("modMSEncoder", 10, {{"bypass-state-id", "31"}});
    c.node("modPreUpsampler");
    c.node("modMainPre");
    c.pass("eq", 100, {{"is-stacked", "true"}});
    c.pass("modOutGain", 1000, {{"is-stacked", "true"}});
    c.node("modPostDownsampler");
    c.pass("modGroupSolo", 10000);
    c.pass("modMSDecoder", 100000, {{"bypass-state-id", "31"}});
    c.pass("modBypass", 1e6);
    c.pass("modOutRouter", 1e7);
    // The source is a node without a process, so the link has to be traced back to what feeds the
    // node, here modInRouter.
    c.link("modInputNode", "modBypass/1");
    // The state becomes active when ms-bypass has the value 1, and children carrying id 31 are
    // then taken out.
    c.tree.add(c.mainDef, "audio:process-bypass-state", "msBypass", {{"id", "31"}, {"param", "ms-bypass"}, {"value", "1"}});
}

} // namespace

TEST(CAudioProcess, EqualizerChainCarriesLinksThroughNodes)
{
    Composite c;
    equalizerChain(c);
    ASSERT_EQ(c.build(), "");
    EXPECT_EQ(c.gain(), 11111111.0);
    EXPECT_EQ(c.linksTo("modInRouter"), (Links{"*:0>0"}));
    EXPECT_EQ(c.linksTo("modMSEncoder"), (Links{"modInRouter:0>0"}));
    EXPECT_EQ(c.linksTo("eq"), (Links{"modMSEncoder:0>0"}));
    EXPECT_EQ(c.linksTo("modGroupSolo"), (Links{"modOutGain:0>0"}));
    // Port 0 comes from the chain and port 1 from the extra link. The total above counts the input
    // once, so port 1 is not mixed into the child's output.
    EXPECT_EQ(c.linksTo("modBypass"), (Links{"modMSDecoder:0>0", "modInRouter:0>1"}));
    EXPECT_EQ(c.linksTo("nothing"), (Links{"modOutRouter:0>0"}));
    EXPECT_FALSE(c.hasNode("modInputNode"));
    // The eight pass children; the four nodes are not in the run list.
    EXPECT_EQ(c.comp->runCount(), 8u);
    EXPECT_NE(dynamic_cast<nrv::CAudioProcessStack*>(c.comp->findEntry(nrv::CTextString("eq"))->process), nullptr);
    // The bypass module's port 1 carries the router's channel.
    auto* bypass = c.comp->findEntry(nrv::CTextString("modBypass"))->process;
    ASSERT_NE(bypass->existingPort(1), nullptr);
    EXPECT_EQ(bypass->existingPort(1)->channelCount, 1);
}

TEST(CAudioProcess, MidSideBypassStateRemovesAndRecreatesTheCoders)
{
    audiotest::ConverterTree conv;
    std::string error;
    nrv::CAudioParamDef* pdef = conv.addDef("ms-bypass", {{"element-size", "1"}, {"converter", "real"},
                                                          {"min-values", "0"}, {"max-values", "1"},
                                                          {"def-values", "0"}},
                                            &error);
    ASSERT_EQ(error, "");
    Composite c;
    // The full name is the composite's name, a dot and the name given in the bypass state. It is
    // obtained before the build, so the composite meets a parameter that already has its info.
    nrv::CAudioParam* param = c.g.collector.obtainParam(nrv::CTextString("main.ms-bypass"));
    param->setInfo(&pdef->getInfo(), nullptr, nullptr);
    // A new value takes effect only when the pending list is taken from the collector and applied,
    // so each change below is followed by this call.
    auto applyPending = [&] {
        nrv::CAudioParamPendingList list;
        c.g.collector.takePendingList(list);
        nrv::CAudioParamCollector::applyPendingChanges(list);
    };
    applyPending();
    equalizerChain(c);
    ASSERT_EQ(c.build(), "");
    EXPECT_EQ(c.gain(), 11111111.0);
    const nrv::CAudioProcessBase* eqBefore = c.comp->findEntry(nrv::CTextString("eq"))->process;

    param->setRealValue(1.0, nullptr, nullptr);
    applyPending();
    // Both coders are gone: 11111111 - 10 - 100000 = 11011101.
    EXPECT_EQ(c.gain(), 11011101.0);
    EXPECT_FALSE(c.hasNode("modMSEncoder"));
    EXPECT_FALSE(c.hasNode("modMSDecoder"));
    // With the encoder out, eq is linked to the child before it.
    EXPECT_EQ(c.linksTo("eq"), (Links{"modInRouter:0>0"}));
    EXPECT_EQ(c.linksTo("modBypass"), (Links{"modGroupSolo:0>0", "modInRouter:0>1"}));
    // Kept links keep their children.
    EXPECT_EQ(c.comp->findEntry(nrv::CTextString("eq"))->process, eqBefore);

    param->setRealValue(0.0, nullptr, nullptr);
    applyPending();
    // Returning to 0 brings both coders back with their links, so the total is again the first
    // one.
    EXPECT_EQ(c.gain(), 11111111.0);
    EXPECT_TRUE(c.hasNode("modMSEncoder"));
    EXPECT_TRUE(c.hasNode("modMSDecoder"));
    EXPECT_EQ(c.comp->runCount(), 8u);
}

TEST(CAudioProcess, InputNeverReachesTheOutputDirectly)
{
    {
        Composite c;
        c.def();
        // Chaining a lone node would join the input straight to the output. No such link is made,
        // and nothing runs.
        c.node("only");
        ASSERT_EQ(c.build(), "");
        EXPECT_EQ(c.comp->runCount(), 0u);
        EXPECT_TRUE(c.linksTo("nothing").empty());
    }
    {
        Composite c;
        c.def({});
        c.pass("a", 1);
        // The same connection asked for explicitly: the build reports no error, but the link does
        // not appear, and the unlinked child gets no process.
        c.link("*", "*");
        ASSERT_EQ(c.build(), "");
        EXPECT_FALSE(c.hasNode("a"));
        EXPECT_TRUE(c.linksTo("nothing").empty());
    }
}

TEST(CAudioProcess, WetAndDryPathsBothFeedTheOutput)
{
    Composite c;
    c.def({});
    c.pass("wet", 10);
    c.pass("wetPost", 100);
    c.pass("dry", 1000);
    c.link("*", "wet");
    c.link("wet", "wetPost");
    c.link("*", "dry");
    c.link("wetPost", "*");
    c.link("dry", "*");
    ASSERT_EQ(c.build(), "");
    // This is the first block, so the index of a sample is also its input value.
    auto out = c.g.block(16);
    ASSERT_EQ(out.size(), 1u);
    // Two producers of channel 0 at the output's port: summed.
    EXPECT_EQ(out[0][3], (3.0 + 110.0) + (3.0 + 1000.0));
    ASSERT_EQ(c.comp->runCount(), 3u);
    std::vector<const nrv::CAudioProcessBase*> order;
    for (std::uint32_t i = 0; i < c.comp->runCount(); ++i)
        order.push_back(c.comp->runChild(i));
    // Gives a child's place in the run order. A child that is not in the list would get
    // order.size(), which is 3 here.
    auto at = [&](const char* n) {
        return std::find(order.begin(), order.end(), c.comp->findEntry(nrv::CTextString(n))->process) - order.begin();
    };
    // Only this pair is bound by a link; the place of dry is left open.
    EXPECT_LT(at("wet"), at("wetPost"));
}

TEST(CAudioProcess, DefinitionsThatCannotBeBuiltAreRefused)
{
    {
        Composite c;
        c.def();
        c.pass("a", 1);
        c.link("a", "missing/1");
        // The port suffix is not part of the reported name.
        EXPECT_EQ(c.build(), "Link to unknown audio process 'missing'.");
    }
    {
        Composite c;
        c.def();
        c.pass("a", 1);
        ASSERT_EQ(c.build(), "");
        const auto* child = static_cast<const nrv::CAudioProcessDefBase*>(c.mainDef->getChild(0));
        // The composite is already built with a child named a, so adding the same definition under
        // that name again has to be turned down.
        EXPECT_EQ(processtest::message(c.comp->addProcess(child, nrv::CTextString("a"))),
                  "Duplicate audio process name 'a'.");
    }
    {
        processtest::DefTree tree;
        nrv::CObject* notComposite = tree.add(nullptr, "test:pass", "p");
        ASSERT_EQ(tree.finish(), "");
        nrv::CAudioProcess comp;
        // setup() is given a definition of another class, and the mismatch is reported by init().
        comp.setup(nullptr, static_cast<nrv::CAudioProcessDefBase*>(notComposite), nullptr, 0, 0, nullptr);
        EXPECT_EQ(processtest::message(comp.init()), "Audio process def of invalid class supplied.");
    }
}

TEST(CAudioProcess, CycleIsLoggedAndNeverHangs)
{
    // Declared before the composite, so it is there for the build as well as the block and
    // outlives the composite.
    processtest::LogCatcher log;
    Composite c;
    c.def({});
    c.pass("a", 1);
    c.pass("b", 2);
    c.pass("c", 3);
    c.pass("d", 4);
    c.link("*", "a");
    // Closes the ring: a needs b on port 1, while b needs a on port 0. Neither can be put first,
    // so the run list ends up empty.
    c.link("b", "a/1");
    c.link("a", "b");
    c.link("b", "*");
    // A circle of port-0 links that nothing feeds.
    c.link("c", "d");
    c.link("d", "c");
    ASSERT_EQ(c.build(), "");
    c.g.block(16);
    EXPECT_NE(log.lines.find("process seq err // main"), std::string::npos) << log.lines;
    // b does not run, but what it feeds still learns this block's length.
    EXPECT_EQ(c.g.output.blockLength, 16);
    EXPECT_EQ(c.comp->runCount(), 0u);
    EXPECT_FALSE(c.hasNode("c"));
    EXPECT_FALSE(c.hasNode("d"));
}

TEST(CAudioProcess, OutOfOrderPrototypeStatesAndRepeatedLinks)
{
    Composite c;
    c.def();
    c.pass("a", 1);
    c.pass("side", 20, {{"is-outoforder", "true"}});
    c.pass("proto", 300, {{"is-prototype", "true"}});
    c.pass("b", 4000);
    c.pass("loose", 50000, {{"is-outoforder", "true"}});
    c.link("a", "b");              // also asked for by the chain
    // No bypass state with id 2 is defined in this test, and this is the only link into side,
    // which ends without a process.
    c.link("a", "side/1", {{"state-id", "2"}});
    c.link("a", "loose/1");        // nothing on its port 0: not fed
    ASSERT_EQ(c.build(), "");
    // Only a and b are on the path: 1 + 4000.
    EXPECT_EQ(c.gain(), 4001.0);
    // A prototype does not even get an entry, unlike a child that merely has no process.
    EXPECT_EQ(c.comp->findEntry(nrv::CTextString("proto")), nullptr);
    EXPECT_FALSE(c.hasNode("side"));
    EXPECT_FALSE(c.hasNode("loose"));
    const nrv::CAudioProcessEntry* b = c.comp->findEntry(nrv::CTextString("b"));
    ASSERT_EQ(b->links.size(), 1u);
    // The chain and the explicit link ask for the same connection. They share one link with a
    // count of 2, and the port is connected once, so the input is not added twice.
    EXPECT_EQ(b->links[0].count, 2);
    EXPECT_EQ(b->process->mainPort->incoming.size(), 1u);
}

TEST(CAudioProcess, ChildWhoseSetUpFailsCarriesNothing)
{
    processtest::LogCatcher log;
    Composite c;
    c.def();
    c.pass("a", 1);
    nrv::CObject* broken = c.pass("broken", 10);
    // Ten source names, which is the 10 in the logged message.
    c.tree.add(broken, "test:one-to-one-filter", "f", {{"src", "a,b,c,d,e,f,g,h,i,j"}, {"dst", "x"}});
    // A child that fails its own set-up does not make the composite's build fail; the reason goes
    // to the log.
    ASSERT_EQ(c.build(), "");
    // The child's filter names too many parameters: the child gets no node, its
    // links connect nothing, and the composite's input reaches the output
    // through the remaining child.
    c.g.block(16);
    EXPECT_FALSE(c.hasNode("broken"));
    EXPECT_TRUE(c.hasNode("a"));
    EXPECT_NE(log.lines.find("Too many source parameters 10"), std::string::npos) << log.lines;
    EXPECT_EQ(c.comp->runCount(), 1u);
}

TEST(CAudioProcess, SteadyBlocksTakeEveryBufferFromThePool)
{
    Composite c;
    c.def();
    c.node("tap");
    c.pass("a", 1, {{"latency", "40"}});
    c.pass("b", 2);
    c.pass("mix", 3);
    c.link("tap", "mix/1"); // the input, 40 samples early: aligned by a delay line
    ASSERT_EQ(c.build(), "");
    // The first blocks may allocate while buffers and the delay line are being set up, so the
    // count is taken after them.
    for (int i = 0; i < 4; ++i)
        c.g.block(128);
    const std::int64_t made = c.g.pool.allocationCount();
    for (int i = 0; i < 50; ++i)
        c.g.block(128);
    EXPECT_EQ(c.g.pool.allocationCount(), made);
    // The path through a arrives 40 samples late and the one from tap does not. The input latency
    // is the larger of the two, 40, and the early input needs the delay line.
    const nrv::CAudioProcessBase* mix = c.comp->findEntry(nrv::CTextString("mix"))->process;
    EXPECT_EQ(mix->inputLatency, 40);
    EXPECT_NE(mix->alignmentList[0], nullptr);
}

// A child that nothing feeds (no link into it) but that is linked to the
// output runs without a block of its own. Beside a stacked child that feeds
// the output it used to come first among the output's inputs, which then
// took its length: 0 frames on the stack's channels. It is cut off with its
// links, and the output has every block's length.
TEST(CAudioProcess, AChildNothingFeeds_IsCutOffWithTheLinksItFeeds)
{
    // With autoLinks false, fed is linked by hand to the input and the output; with it true, the
    // chain does that and leaves out unfed, which is out of order. fedAttrs decides whether fed is
    // stacked.
    struct Case {
        const char* name;
        bool autoLinks;
        Attrs fedAttrs;
    };
    const Case cases[] = {
        {"stacked, explicit links", false, {{"is-stacked", "true"}}},
        {"plain, explicit links", false, {}},
        {"stacked, chained", true, {{"is-stacked", "true"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Composite c;
        c.def(k.autoLinks ? Attrs{{"is-auto-links", "true"}} : Attrs{});
        c.pass("unfed", 100, {{"is-outoforder", "true"}});
        c.pass("fed", 10, k.fedAttrs);
        if (!k.autoLinks) {
            c.link("*", "fed");
            c.link("fed", "*");
        }
        c.link("unfed", "*");
        ASSERT_EQ(c.build(), "");
        // The length grows and then shrinks, so one kept from an earlier block would be noticed.
        for (int length : {16, 64, 3}) {
            SCOPED_TRACE(length);
            // The steps of a block are run by hand, in the order source, composite, output, so
            // that the output's input buffer can be read before releaseInputs() gives it up.
            c.g.source.blockLength = length;
            c.g.source.process();
            c.g.main->process();
            c.g.output.run();
            EXPECT_EQ(c.g.output.blockLength, length);
            ASSERT_EQ(c.g.output.mainPort->channelCount, 1);
            const double* b = c.g.output.mainPort->channelRefs[0]->buffer;
            ASSERT_NE(b, nullptr);
            // The last sample shows that the whole length was filled. In the first block of 16 it
            // is 15 + 10 = 25 at time 15; a share from unfed would add its 100.
            EXPECT_EQ(b[length - 1] - double(c.g.source.position - 1), 10.0);
            c.g.output.releaseInputs();
        }
        // The structure as the first block built it.
        EXPECT_FALSE(c.hasNode("unfed"));
        EXPECT_EQ(c.comp->runCount(), 1u);
        EXPECT_EQ(c.linksTo("nothing"), (Links{"fed:0>0"}));
    }
}
