// The process graph's block run on a graph of the equalizer's shape: a
// composite chaining the input node, a gain stage and a bypass (dry signal
// from the input node on port 1), then the output node; stereo at 48 kHz.
// Beside it, the same gain as one plain loop over the host's buffers: the
// difference is what the graph costs per sample.
//
// The gain and bypass stand-ins are the least modules the graph needs: own
// output nodes that scale (gain) or pass buffers by reference (bypass).
#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Process/CAudioProcess.h"
#include "Audio/Process/CAudioProcessDef.h"
#include "Audio/Process/CAudioProcessLinkDef.h"
#include "Audio/Process/CModNodeDef.h"
#include "Audio/Process/CModOutput.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "SimdForms.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <iterator>
#include <vector>

namespace {

constexpr int kChannels = 2;
constexpr double kRate = 48000.0;

/// Own-output node republishing port 0's layout (the gain and bypass stand-ins share it).
class Stage : public nrv::CAudioProcessBase {
public:
    // Copies rate, channel count and slot layout from port 0, adding the definition's "latency"
    // attribute to each channel's latency: an input at 0 with the attribute at 1024 declares 1024.
    // A stage without a definition adds nothing.
    void updateStructure() override
    {
        if (!structureChanged)
            return;
        declaredSampleRate = sampleRate;
        declaredCount = mainPort->channelCount;
        for (std::int32_t i = 0; i < declaredCount; ++i) {
            declaredFormat[i].first = mainPort->slots[i].first;
            declaredFormat[i].group = mainPort->slots[i].group;
            declaredFormat[i].latency =
                mainPort->slots[i].latency + (definition ? definition->getAttrInt(nrv::CTextString("latency")) : 0);
        }
        publishFormat();
    }
};

// Scales each channel of port 0 by 0.7071 and hands the results on, reusing the input buffer where
// nobody else holds it.
class Gain : public Stage {
public:
    void process() override
    {
        run();
        const nrv::CAudioKernels& k = nrv::audioKernels();
        double* out[nrv::kAudioPortChannels];
        const std::int32_t n = mainPort->channelCount;
        for (std::int32_t c = 0; c < n; ++c) {
            nrv::CAudioChannelDesc* in = mainPort->channelRefs[c];
            // In place when the run holds the only reference, else copy on write.
            if (nrv::CAudioBufferPool::refCount(in->buffer) == 1) {
                // The extra reference gives this branch the same footing as take() below: out[c]
                // is one reference owned here, dropped after handOver, while releaseInputs drops
                // the input's own. Without it the buffer would be released once too often.
                out[c] = in->buffer;
                nrv::CAudioBufferPool::addRef(out[c]);
            } else {
                out[c] = bufferPool->take(blockLength);
            }
            k.scale1(out[c], 0.7071, in->buffer, blockLength);
        }
        handOver(out, n);
        for (std::int32_t c = 0; c < n; ++c)
            nrv::CAudioBufferPool::release(out[c]);
        releaseInputs();
    }
};

// Forwards buffers without touching samples. It takes no references of its own, so there is
// nothing to release except the inputs, and that must come after handOver, while the buffers are
// still held.
class Bypass : public Stage {
public:
    void process() override
    {
        run();
        const nrv::CAudioPort* dry = existingPort(1);
        double* out[nrv::kAudioPortChannels];
        const std::int32_t n = mainPort->channelCount;
        // Each channel falls back to the main path on its own: when not engaged, when port 1 does
        // not exist, or when the dry signal has fewer channels than the main one.
        for (std::int32_t c = 0; c < n; ++c)
            out[c] = engaged && dry && c < dry->channelCount ? dry->channelRefs[c]->buffer
                                                             : mainPort->channelRefs[c]->buffer;
        handOver(out, n);
        releaseInputs();
    }
    // Nothing in this benchmark sets it, so the gained signal is what leaves the graph, even
    // though the dry link is connected and aligned.
    bool engaged = false;
};

// Definition that instantiates Node with new; its static create is the creator function registered
// under a tag, so a tag in the tree leads to the right stage.
template <typename Node>
class StageDef : public nrv::CAudioProcessDefBase {
public:
    nrv::CAudioProcessBase* createProcess() const override { return new Node; }
    static nrv::CObject* create() { return new StageDef; }
};

// Head of the graph, with no inputs to run or release. It is no child of the composite: Instance
// connects it and calls process() by hand.
class Source : public nrv::CAudioProcessBase {
public:
    void process() override
    {
        double* b[kChannels];
        for (int c = 0; c < kChannels; ++c) {
            b[c] = bufferPool->take(blockLength);
            // The host's float samples converted at the graph's edge.
            for (std::int32_t i = 0; i < blockLength; ++i)
                b[c][i] = double(host[std::size_t(c)][std::size_t(i)]);
        }
        handOver(b, kChannels);
        for (int c = 0; c < kChannels; ++c)
            nrv::CAudioBufferPool::release(b[c]);
    }
    // One vector per channel, each holding at least blockLength samples, since process() reads
    // that many without checking.
    std::vector<std::vector<float>> host;
};

// Every Instance calls this, but the tags are registered once per process. The records are static
// because registration is given their addresses, which must stay valid after the call returns.
void registerTags()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    struct Entry {
        const char* tag;
        nrv::CCreatorFunction creator;
    };
    static const Entry entries[] = {
        {"audio:modNode", &nrv::CModNodeDef::create},
        {"audio:process-def", &nrv::CAudioProcessDef::create},
        {"audio:process-link", &nrv::CAudioProcessLinkDef::create},
        {"bench:bypass", &StageDef<Bypass>::create},
        {"bench:gain", &StageDef<Gain>::create},
    };
    static nrv::CClassRecord records[std::size(entries)];
    int i = 0;
    for (const Entry& e : entries) {
        nrv::registerObjectClass(records[i]);
        nrv::discardError(nrv::registerCreator(nrv::CTextString(e.tag), e.creator, &records[i]));
        ++i;
    }
}

// Attributes are set before init(), so they are in place when it runs. initChilds() is left to the
// caller, who can first add the siblings that a child refers to.
nrv::CObject* add(nrv::CObject* parent, const char* tag, const char* name,
                  std::initializer_list<std::pair<const char*, const char*>> attrs)
{
    nrv::CObject* child = nullptr;
    nrv::discardError(parent->addChild(child, nrv::CTextString(tag), nrv::CTextString(name), false));
    for (const auto& [k, v] : attrs)
        nrv::discardError(child->setAttrText(nrv::CTextString(k), nrv::CTextString(v), false));
    nrv::discardError(child->init());
    nrv::discardError(child->createChilds());
    return child;
}

/// Everything a plug-in instance holds for its graph.
struct Instance {
    // Builds the definition tree, instantiates the composite from it, then connects source,
    // composite and output. Tags must be registered before the first add() that names one.
    Instance(int block, std::int32_t gainLatency)
    {
        registerTags();
        const std::string latency = std::to_string(gainLatency);
        root = new nrv::CObject;
        root->initAsRoot(nullptr);
        def = add(root, "audio:process-def", "main", {{"is-auto-links", "true"}});
        // A braced list is evaluated left to right, so the children are added in signal order. The
        // link comes last and feeds modInputNode into port 1 of modBypass, the port Bypass reads
        // as dry.
        nrv::CObject* children[] = {add(def, "audio:modNode", "modInputNode", {}),
                                    // The gain's latency stands for the equalizer's linear-phase
                                    // filter: the bypass then aligns its dry input by a delay line.
                                    add(def, "bench:gain", "modOutGain", {{"latency", latency.c_str()}}),
                                    add(def, "bench:bypass", "modBypass", {}),
                                    add(def, "audio:process-link", "dry", {{"src", "modInputNode"},
                                                                           {"dst", "modBypass/1"}})};
        // Runs only once all four children exist, because the dry link names two of its siblings.
        for (nrv::CObject* c : children)
            nrv::discardError(c->initChilds());
        nrv::discardError(def->initChilds());
        collector.setEnv(&audioEnv);
        env.audioEnv = &audioEnv;
        env.collector = &collector;
        nrv::CAudioProcessBase* slot = nullptr;
        nrv::discardError(static_cast<nrv::CAudioProcessDef*>(def)->instantiate(slot, &name, &env, 0, 0, &pool,
                                                                                 false, false));
        main = slot;
        source.setup(nullptr, nullptr, &env, 0, 0, &pool);
        output.setup(nullptr, nullptr, &env, 0, 0, &pool);
        source.connect(main, 0, 0);
        main->connect(&output, 0, 0);
        // Source does not derive its format from an input, so it is filled in by hand, with zero
        // latency, and published once the connections are made.
        source.declaredSampleRate = kRate;
        source.declaredCount = kChannels;
        for (int c = 0; c < kChannels; ++c) {
            source.declaredFormat[c].first = c;
            source.declaredFormat[c].group = 0;
            source.declaredFormat[c].latency = 0;
        }
        source.publishFormat();
        source.host.assign(kChannels, std::vector<float>(std::size_t(block), 0.25f));
        hostOut.assign(kChannels, std::vector<float>(std::size_t(block)));
        source.blockLength = block;
    }
    // The connections go first, then the process, and last the definition tree it was instantiated
    // from.
    ~Instance()
    {
        source.disconnect(main, 0, 0);
        main->disconnectAll();
        delete main;
        nrv::CObject::destroyTree(root);
    }
    // Runs one host block from end to end. The output's buffers are converted to float before
    // releaseInputs, which gives up the references that keep them readable.
    void block()
    {
        source.process();
        main->process();
        output.run();
        for (std::int32_t c = 0; c < output.mainPort->channelCount; ++c) {
            const double* b = output.mainPort->channelRefs[c]->buffer;
            float* o = hostOut[std::size_t(c)].data();
            for (std::int32_t i = 0; i < source.blockLength; ++i)
                o[i] = float(b[i]);
        }
        output.releaseInputs();
    }

    nrv::CObject* root = nullptr;
    nrv::CObject* def = nullptr;
    nrv::CTextString name{"main"};
    // Declared before source and output, which are given its address: members are destroyed in
    // reverse order, so the pool outlives both.
    nrv::CAudioBufferPool pool;
    nrv::CAudioEnv audioEnv;
    nrv::CAudioParamCollector collector;
    nrv::CAudioProcessEnv env;
    Source source;
    nrv::CModOutput output;
    nrv::CAudioProcessBase* main = nullptr;
    std::vector<std::vector<float>> hostOut;
};

// The arguments are block length, kernels (0 forces the generic ones) and the gain's declared
// latency. Besides timing, it checks that the graph did the intended work.
void BM_EqualizerShapedGraph(benchmark::State& state)
{
    const int block = int(state.range(0));
    lmx::test::forceGenericSimd(state.range(1) == 0);
    Instance instance(block, std::int32_t(state.range(2)));
    // Even at the smallest block, 40 runs make 1280 samples, more than the largest latency of
    // 1024.
    for (int i = 0; i < 40; ++i)
        instance.block(); // compile, build the children, fill the pool
    const std::int64_t allocations = instance.pool.allocationCount();
    for (auto _ : state) {
        instance.block();
        benchmark::DoNotOptimize(instance.hostOut[0].data());
    }
    if (instance.pool.allocationCount() != allocations)
        state.SkipWithError("the steady block run allocated from the pool");
    // Exact comparison works because 0.25 is a power of two: the product is exact in double and
    // only the conversion to float rounds. The last sample of the second channel shows that the
    // whole block was processed.
    if (instance.hostOut[1][std::size_t(block - 1)] != float(0.7071 * 0.25))
        state.SkipWithError("the graph's output is not the gain's");
    // Without latency both paths arrive together and no alignment entry may exist; with 1024 the
    // dry channel must have one.
    const auto* bypass = static_cast<nrv::CAudioProcess*>(instance.main)->findEntry(nrv::CTextString("modBypass"));
    if ((bypass->process->alignmentList[0] != nullptr) != (state.range(2) > 0))
        state.SkipWithError("the dry path's alignment is not as asked");
    // The inverted rate is time divided by block length, with both channels inside one sample:
    // 1.28 µs per iteration at block 128 gives 10 ns.
    state.counters["ns/sample"] = benchmark::Counter(double(block), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
    // Not forcing the generic kernels does not prove AVX2 is in use, so the label asks which ones
    // were selected.
    std::string label = state.range(1) ? (nrv::audioKernelsUseAvx2() ? "avx2" : "generic (no avx2)") : "generic";
    if (state.range(2) > 0)
        label += ", dry path delayed";
    state.SetLabel(label);
    // The switch outlives this run, so it is put back for later benchmarks. SkipWithError does not
    // return, so a failed check above still gets here.
    lmx::test::forceGenericSimd(false);
}

/// The same gain as one loop over the host buffers, without a graph.
void BM_DirectGainLoop(benchmark::State& state)
{
    const int block = int(state.range(0));
    std::vector<std::vector<float>> in(kChannels, std::vector<float>(std::size_t(block), 0.25f));
    std::vector<std::vector<float>> out(kChannels, std::vector<float>(std::size_t(block)));
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c)
            for (int i = 0; i < block; ++i)
                out[std::size_t(c)][std::size_t(i)] = float(0.7071 * double(in[std::size_t(c)][std::size_t(i)]));
        benchmark::DoNotOptimize(out[0].data());
    }
    state.counters["ns/sample"] = benchmark::Counter(double(block), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}

} // namespace

// Twelve runs: three block lengths, each with generic and selected kernels, without and with a
// delayed dry path.
BENCHMARK(BM_EqualizerShapedGraph)->ArgsProduct({{32, 128, 512}, {0, 1}, {0, 1024}});
BENCHMARK(BM_DirectGainLoop)->Arg(32)->Arg(128)->Arg(512);
