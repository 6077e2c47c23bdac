#include "Audio/Process/CAudioProcessBase.h"

#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CModNode.h"
#include "Audio/Process/CModOutput.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "ProcessTestSupport.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using nrv::CAudioBufferPool;
using nrv::CAudioConnection;
using nrv::CAudioProcessBase;
using processtest::desc;
using processtest::Graph;

namespace {

/// A forwarding node without work of its own (the connection tests).
class Forwarder : public CAudioProcessBase {
public:
    Forwarder() { ownOutput = false; }
};

CAudioConnection* onlyConnection(CAudioProcessBase& node, int port)
{
    nrv::CAudioPort* p = node.existingPort(port);
    return p && p->incoming.size() == 1 ? p->incoming[0] : nullptr;
}

} // namespace

TEST(CAudioProcessBase, AFreshNodeHasPortZeroOnly)
{
    CAudioProcessBase node;
    ASSERT_EQ(node.ports.size(), 1u);
    EXPECT_EQ(node.mainPort, node.ports[0]);
    EXPECT_EQ(node.mainPort->number, 0);
    EXPECT_EQ(node.mainPort->channelCount, 0);
    EXPECT_EQ(node.mainPort->slots[5].first, -1);
    EXPECT_EQ(node.sampleRate, 1.0);
    EXPECT_EQ(node.declaredSampleRate, 44100.0);
    EXPECT_EQ(node.changeCounter, 1);
    EXPECT_TRUE(node.ownOutput);
}

TEST(CAudioProcessBase, ConnectWritesTheDeclaredFormatOnce)
{
    CAudioProcessBase producer, consumer;
    consumer.changeCounter = 0;
    producer.connect(&consumer, 2, 1);
    CAudioConnection* link = onlyConnection(consumer, 2);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->sourcePort, 1);
    // An empty format at 44100 Hz still differs from the new connection's 1.0 Hz.
    EXPECT_EQ(consumer.changeCounter, 1);
    EXPECT_EQ(link->sampleRate, 44100.0);
    const nrv::CAudioChannelDesc format[] = {desc(17, 3, 40), desc(1, 0, 0)};
    link->updateChannelConfig(48000.0, format, 2);
    link->updateChannelConfig(48000.0, format, 2);
    EXPECT_EQ(consumer.changeCounter, 2);
    EXPECT_EQ(link->channels[0].first, 1);
    EXPECT_EQ(link->channels[0].fourth, 1);
    EXPECT_EQ(link->channels[0].group, 3);
    EXPECT_EQ(link->channelForKey(17), &link->channels[0]);
    // Keys outside the lookup are left out rather than written past it.
    const nrv::CAudioChannelDesc bad[] = {desc(40), desc(-1), desc(2)};
    link->updateChannelConfig(48000.0, bad, 3);
    EXPECT_EQ(link->channelCount, 1);
    // Keys the new format dropped are carried by no channel any more.
    EXPECT_EQ(link->channelForKey(2), &link->channels[0]);
    EXPECT_EQ(link->channelForKey(17), nullptr);
    EXPECT_EQ(link->channelForKey(1), nullptr);
    // A different source port names another connection: nothing changes.
    producer.disconnect(&consumer, 2, 0);
    EXPECT_NE(onlyConnection(consumer, 2), nullptr);
    producer.disconnect(&consumer, 2, 1);
    EXPECT_TRUE(consumer.existingPort(2)->incoming.empty());
    EXPECT_TRUE(producer.consumers.empty());
}

TEST(CAudioProcessBase, ForwardingNodePassesThroughUntilItHasAChild)
{
    Forwarder f;
    CAudioProcessBase consumer, child;
    consumer.changeCounter = 0;
    f.connect(&consumer, 0, 0);
    CAudioConnection* through = onlyConnection(consumer, 0);
    ASSERT_NE(through, nullptr);
    EXPECT_EQ(through->sourcePort, 0);
    ASSERT_EQ(f.mainPort->outgoing.size(), 1u);
    // Not compiled yet: the new connection's format equals its initial one.
    EXPECT_EQ(consumer.changeCounter, 0);
    f.connectOutput(&child);
    EXPECT_TRUE(f.mainPort->outgoing.empty());
    ASSERT_EQ(child.consumers.size(), 1u);
    EXPECT_EQ(onlyConnection(consumer, 0), child.consumerConnections[0]);
    f.disconnectOutput(&child);
    EXPECT_TRUE(child.consumers.empty());
    ASSERT_EQ(f.mainPort->outgoing.size(), 1u);
    EXPECT_EQ(onlyConnection(consumer, 0), f.mainPort->outgoing[0].connection);
    f.disconnectAll();
    EXPECT_TRUE(consumer.mainPort->incoming.empty());
}

TEST(CAudioProcessBase, CompileDeletesAnIdlePort)
{
    Forwarder f;
    CAudioProcessBase child;
    f.connectInput(3, &child, 0);
    ASSERT_NE(f.existingPort(3), nullptr);
    f.compileStructure();
    f.changeCounter = 0;
    f.disconnectInput(3, &child, 0);
    EXPECT_EQ(f.changeCounter, 1);
    EXPECT_TRUE(f.compileStructure());
    EXPECT_EQ(f.existingPort(3), nullptr);
    // Port 0 never counts as idle.
    f.connectInput(0, &child, 1);
    f.disconnectInput(0, &child, 1);
    f.compileStructure();
    EXPECT_NE(f.existingPort(0), nullptr);
}

TEST(CAudioProcessBase, SourcePortSelectsTheProducersOutputPort)
{
    CAudioProcessBase producer, consumer;
    producer.declaredCount = 3;
    producer.declaredFormat[0] = desc(0);
    producer.declaredFormat[1] = desc(16, 1);
    producer.declaredFormat[2] = desc(17, 1);
    producer.connect(&consumer, 0, 1);
    consumer.compileStructure();
    ASSERT_EQ(consumer.mainPort->channelCount, 2);
    EXPECT_EQ(consumer.mainPort->slots[0].first, 0);
    EXPECT_EQ(consumer.mainPort->slots[0].group, 1);
    EXPECT_EQ(consumer.mainPort->slots[1].first, 1);
    producer.disconnect(&consumer, 0, 1);
}

namespace {

/// n sources of one channel feeding one junction node, combined at its port.
struct Combination {
    explicit Combination(const char* mode, int n)
    {
        def = tree.add(nullptr, "audio:modNode", "node", {{"input-combo-mode", mode}});
        EXPECT_EQ(tree.finish(), "");
        node = new nrv::CModNode;
        node->setup(nullptr, static_cast<nrv::CAudioProcessDefBase*>(def), &g.env, 0, 0, &g.pool);
        g.attach(node);
        for (int i = 1; i < n; ++i) {
            extra.push_back(std::make_unique<processtest::TestSource>());
            extra.back()->setup(nullptr, nullptr, &g.env, 0, 0, &g.pool);
            extra.back()->connect(node, 0, 0);
        }
        g.source.setFormat(48000.0, {desc(0)});
        for (auto& s : extra)
            s->setFormat(48000.0, {desc(0)});
    }
    ~Combination()
    {
        for (auto& s : extra)
            s->disconnect(node, 0, 0);
    }
    std::vector<double> block(int length)
    {
        for (auto& s : extra) {
            s->blockLength = length;
            s->process();
        }
        auto out = g.block(length);
        return out.empty() ? std::vector<double>() : out[0];
    }
    processtest::DefTree tree;
    nrv::CObject* def = nullptr;
    Graph g;
    nrv::CModNode* node = nullptr;
    std::vector<std::unique_ptr<processtest::TestSource>> extra;
};

} // namespace

TEST(CAudioProcessBase, CombinationModesEqualReferenceLoops)
{
    // Inputs: source k gives k + 1 + sample / 8, except that input 1 holds
    // large values so that any other summation order changes the bits.
    auto value = [](int input, long t) { return input == 1 ? 1e16 * ((t % 3) - 1) : input + 1 + t / 8.0; };
    struct Case {
        const char* mode;
        int inputs;
    };
    const Case cases[] = {{"", 2}, {"avg", 2}, {"max", 2}, {"sum", 3}, {"avg", 3}, {"max", 4},
                          {"", 5}, {"avg", 5}, {"max", 5}, {"", 8}, {"avg", 8}};
    for (bool generic : {true, false}) {
        lmx::test::forceGenericSimd(generic);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.mode << " x" << c.inputs << (generic ? " generic" : " best"));
            Combination comb(c.mode, c.inputs);
            comb.g.source.signal = [&](int, long t) { return value(0, t); };
            for (int i = 0; i < int(comb.extra.size()); ++i)
                comb.extra[std::size_t(i)]->signal = [&, i](int, long t) { return value(i + 1, t); };
            const int b = 37;
            std::vector<double> out = comb.block(b);
            ASSERT_EQ(out.size(), std::size_t(b));
            for (long t = 0; t < b; ++t) {
                // The reference takes the feeding channels from the last one
                // back: four at a time into one, then the rest.
                std::vector<double> x;
                for (int i = c.inputs - 1; i >= 0; --i)
                    x.push_back(value(i, t));
                const std::string mode = c.mode;
                auto reduce = [&](double p, double q) { return mode == "max" ? (p > q ? p : q) : p + q; };
                std::vector<double> pending;
                for (double v : x) {
                    if (pending.size() < 3) {
                        pending.push_back(v);
                        continue;
                    }
                    pending = {reduce(reduce(reduce(pending[0], pending[1]), pending[2]), v)};
                }
                double r = pending[0];
                for (std::size_t i = 1; i < pending.size(); ++i)
                    r = reduce(r, pending[i]);
                if (mode == "avg")
                    r = (1.0 / double(c.inputs)) * r;
                EXPECT_EQ(std::memcmp(&out[std::size_t(t)], &r, 8), 0) << "sample " << t << ": " << out[t] << " vs " << r;
            }
        }
    }
    lmx::test::forceGenericSimd(false);
}

TEST(CAudioProcessBase, JunctionHandsTheSameBufferToEveryConsumer)
{
    Graph g;
    auto* node = new nrv::CModNode;
    node->setup(nullptr, nullptr, &g.env, 0, 0, &g.pool);
    g.attach(node);
    nrv::CModOutput second;
    second.setup(nullptr, nullptr, &g.env, 0, 0, &g.pool);
    node->connect(&second, 0, 0);
    g.source.setFormat(48000.0, {desc(0, 0, 12), desc(1, 2, 30)});
    g.source.blockLength = 64;
    g.source.process();
    const double* fromSource = node->mainPort->incoming[0]->channels[1].buffer;
    node->process();
    g.output.run();
    second.run();
    ASSERT_EQ(g.output.mainPort->channelCount, 2);
    EXPECT_EQ(g.output.mainPort->channelRefs[1]->buffer, fromSource);
    EXPECT_EQ(second.mainPort->channelRefs[1]->buffer, fromSource);
    // The node dropped its own reference: one per consumer remains.
    EXPECT_EQ(CAudioBufferPool::refCount(fromSource), 2);
    // Every node aligns its inputs first, so both leave at the input latency.
    EXPECT_EQ(g.output.mainPort->slots[0].latency, 30);
    EXPECT_EQ(g.output.mainPort->slots[1].group, 2);
    EXPECT_EQ(g.audioEnv.reportedLatency, 30);
    g.output.releaseInputs();
    second.releaseInputs();
    EXPECT_EQ(g.pool.freeCount(0), 2);
    node->disconnect(&second, 0, 0);
}

TEST(CAudioProcessBase, ReportedLatencyChangesOnlyWithTheStructure)
{
    Graph g;
    auto* node = new nrv::CModNode;
    node->setup(nullptr, nullptr, &g.env, 0, 0, &g.pool);
    g.attach(node);
    g.source.setFormat(44100.0, {desc(0, 0, 100)});
    g.block(32);
    EXPECT_EQ(g.audioEnv.reportedLatency, 100);
    g.audioEnv.reportedLatency = -5;
    g.block(32);
    EXPECT_EQ(g.audioEnv.reportedLatency, -5);
    g.source.setFormat(44100.0, {desc(0, 0, 250)});
    g.block(32); // the node recompiles
    g.block(32); // the output sees the node's new format
    EXPECT_EQ(g.audioEnv.reportedLatency, 250);
}

namespace {

class TimerNode : public CAudioProcessBase {
public:
    void updateStructure() override { seen.push_back(flag); }
    void process() override
    {
        run();
        releaseInputs();
    }
    std::uint8_t flag = 0;
    std::vector<int> seen;
};

} // namespace

TEST(CAudioProcessBase, TimersFireInTheUpdateAfterTheyRunOut)
{
    Graph g;
    auto* node = new TimerNode;
    node->setup(nullptr, nullptr, &g.env, 0, 0, &g.pool);
    g.attach(node);
    g.source.setFormat(44100.0, {desc(0)});
    node->addTimer(0.01, &node->flag);
    g.block(512);
    ASSERT_EQ(node->seen.size(), 1u);
    EXPECT_EQ(node->seen[0], 0);
    g.block(512);
    ASSERT_EQ(node->seen.size(), 2u);
    EXPECT_EQ(node->seen[1], 1);
    g.block(512);
    EXPECT_EQ(node->seen.size(), 2u); // no timer left: no update
}

namespace {

/// Binds slot 0 in its hook and records the slot's mask at each update.
class SlotNode : public processtest::TestPass {
public:
    void hook() override { bindSlotParam(0, values, maskRef); }
    void updateStructure() override
    {
        masks.push_back(mask);
        TestPass::updateStructure();
    }
    const nrv::CAudioParamStorage* values = nullptr;
    std::int32_t mask = 0;
    std::int32_t* maskRef = &mask;
    std::vector<std::int32_t> masks;
};

} // namespace

TEST(CAudioProcessBase, SlotsBindGlobalParametersAndReadDefaultsOtherwise)
{
    for (bool global : {false, true}) {
        SCOPED_TRACE(global);
        processtest::DefTree tree;
        tree.add(nullptr, "audio:cvt-real", "real");
        nrv::CObject* def = tree.add(nullptr, "test:pass", "node");
        tree.add(def, "audio:param", "gain",
                 {{"element-size", "1"}, {"converter", "real"}, {"min-values", "0"}, {"max-values", "1"},
                  {"def-values", "0.25"}, {"is-global", global ? "true" : "false"}});
        tree.add(def, "audio:param-alloc", "slot", {{"param-name", "gain"}, {"index", "0"}});
        ASSERT_EQ(tree.finish(), "");
        Graph g;
        nrv::CTextString name("node");
        auto* node = new SlotNode;
        node->setup(&name, static_cast<nrv::CAudioProcessDefBase*>(def), &g.env, 0, 0, &g.pool);
        static_cast<nrv::CAudioProcessDefBase*>(def)->registerParams(name, g.collector);
        nrv::CAudioParamPendingList pending;
        g.collector.takePendingList(pending);
        nrv::CAudioParamCollector::applyPendingChanges(pending);
        node->hook();
        g.attach(node);
        g.source.setFormat(48000.0, {desc(0)});
        ASSERT_NE(node->values, nullptr);
        EXPECT_EQ(node->values->getValue(0, 0, -1.0), 0.25);
        EXPECT_EQ(node->unboundMasks.size(), global ? 0u : 1u);
        EXPECT_EQ(node->bindings.size(), global ? 1u : 0u);
        EXPECT_EQ(g.collector.findParam(nrv::CTextString("node.gain"))->audioValues().hasFormatSet(), global);
        g.block(8);
        ASSERT_EQ(node->masks.size(), 1u);
        EXPECT_EQ(node->masks[0], -1); // everything changed after the compilation
        EXPECT_EQ(node->mask, 0);
    }
}

TEST(CAudioProcessBase, SeventeenthConsumerIsRefused)
{
    processtest::LogCatcher log;
    CAudioProcessBase producer;
    std::vector<std::unique_ptr<CAudioProcessBase>> consumers;
    for (int i = 0; i < 17; ++i) {
        consumers.push_back(std::make_unique<CAudioProcessBase>());
        producer.connect(consumers.back().get(), 0, 0);
    }
    EXPECT_EQ(producer.consumers.size(), 16u);
    EXPECT_TRUE(consumers[16]->mainPort->incoming.empty());
    EXPECT_NE(log.lines.find("process consumer limit"), std::string::npos);
    producer.disconnectAll();
    for (auto& c : consumers)
        EXPECT_TRUE(c->mainPort->incoming.empty());
}

TEST(CAudioProcessBase, HandOverMovesAGivenReferenceToTheFirstTaker)
{
    struct Case {
        const char* text;
        int consumers;
        std::uint32_t given;
        /// Channel 2's key is one no consumer carries when set.
        bool untakenKey;
        std::uint32_t taken;
    };
    const Case cases[] = {
        {"one consumer, all given", 1, 0b111u, false, 0b111u},
        {"one consumer, none given", 1, 0u, false, 0u},
        {"three consumers, some given", 3, 0b101u, false, 0b101u},
        {"no consumer keeps every reference", 0, 0b111u, false, 0u},
        {"a key nobody carries stays the caller's", 2, 0b111u, true, 0b011u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CAudioBufferPool pool;
        CAudioProcessBase producer;
        std::vector<std::unique_ptr<CAudioProcessBase>> consumers;
        for (int i = 0; i < c.consumers; ++i) {
            consumers.push_back(std::make_unique<CAudioProcessBase>());
            producer.connect(consumers.back().get(), 0, 0);
        }
        producer.declaredSampleRate = 48000.0;
        producer.declaredCount = 3;
        for (int i = 0; i < 3; ++i)
            producer.declaredFormat[i] = desc(i, 0, 0);
        producer.publishFormat();
        // A key the consumers' connections carry no channel for.
        if (c.untakenKey)
            producer.declaredFormat[2].first = 7;
        producer.blockLength = 16;
        double* buffers[3];
        for (double*& b : buffers)
            b = pool.take(16);
        const std::uint32_t taken = producer.handOver(buffers, 3, c.given);
        EXPECT_EQ(taken, c.taken);
        for (int i = 0; i < 3; ++i) {
            const bool carried = !(c.untakenKey && i == 2);
            const int holders = carried ? c.consumers : 0;
            // Every consumer holds one reference; the caller one unless a consumer took it.
            EXPECT_EQ(CAudioBufferPool::refCount(buffers[i]), holders + (taken >> i & 1u ? 0 : 1));
            for (auto& consumer : consumers) {
                const nrv::CAudioChannelDesc* target = onlyConnection(*consumer, 0)->channelForKey(i);
                ASSERT_NE(target, nullptr);
                EXPECT_EQ(target->buffer, carried ? buffers[i] : nullptr);
            }
            if (!(taken >> i & 1u))
                CAudioBufferPool::release(buffers[i]);
        }
        for (auto& consumer : consumers)
            onlyConnection(*consumer, 0)->releaseBuffers();
        // Nothing leaked and nothing went back twice: the three buffers are free.
        EXPECT_EQ(pool.freeCount(0), 3);
        producer.disconnectAll();
    }
}
