/*
 * Runs small audio graphs and builds definition trees for the tests. In a Graph the source, the
 * main node and the output work from one environment and pool, and block() moves one block through
 * them by calling each in turn. TestSource and TestPass take buffers from the pool, hand them over
 * and then give up their own hold. DefTree creates objects parent first, leaves initChilds to
 * finish() and keeps the first error it meets.
 */
#include "ProcessTestSupport.h"

#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Process/CAudioProcessBypassStateDef.h"
#include "Audio/Process/CAudioProcessDef.h"
#include "Audio/Process/CAudioProcessLinkDef.h"
#include "Audio/Process/CModNodeDef.h"
#include "Audio/Process/CModOutputDef.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "ConverterFixture.h"

#include "NrvTagRegistration.h"

#include <gtest/gtest.h>

#include <iterator>

namespace processtest {

std::string message(nrv::CError* error)
{
    if (!error)
        return {};
    std::string text = error->count() ? error->entry(0).toUtf8() : std::string();
    delete error;
    return text;
}

void registerProcessTags()
{
    static bool done = false;
    if (done)
        return;
    // Set before registering, so a failed registration is not tried again by the next Graph or
    // DefTree.
    done = true;
    audiotest::registerAudioTags();
    ASSERT_EQ(nrvtest::registerTags({
                  {"core:object", []() -> nrv::CObject* { return new nrv::CObject; }, nullptr},
                  {"audio:modNode", &nrv::CModNodeDef::create, nullptr},
                  {"audio:modOutput", &nrv::CModOutputDef::create, nullptr},
                  {"audio:param-alloc", &nrv::CAudioParamAllocDef::create, nullptr},
                  {"audio:process-bypass-state", &nrv::CAudioProcessBypassStateDef::create, nullptr},
                  {"audio:process-def", &nrv::CAudioProcessDef::create, nullptr},
                  {"audio:process-link", &nrv::CAudioProcessLinkDef::create, nullptr},
                  {"test:pass", &TestPassDef::create, nullptr},
                  {"test:one-to-one-filter", &OneToOneFilterDef::create, nullptr},
              }),
              "");
}

namespace {

class OneToOneFilter : public nrv::CAudioParamFilter {
public:
    std::uint32_t getSrcParamCount() const override { return 1; }
    std::uint32_t getDstParamCount() const override { return 1; }
};

} // namespace

nrv::CAudioParamFilter* OneToOneFilterDef::createFilter() { return new OneToOneFilter; }

void TestSource::setFormat(double rate, const std::vector<nrv::CAudioChannelDesc>& channels)
{
    declaredSampleRate = rate;
    declaredCount = std::int32_t(channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i)
        declaredFormat[i] = channels[i];
    publishFormat();
}

void TestSource::process()
{
    double* buffers[nrv::kAudioChannelKeys];
    for (std::int32_t c = 0; c < declaredCount; ++c) {
        buffers[c] = bufferPool->take(blockLength);
        for (std::int32_t i = 0; i < blockLength; ++i)
            buffers[c][i] = signal(c, position + i);
    }
    // The release comes after handOver(): the main node reads these buffers after process() has
    // returned, so they live on through the consumer's hold.
    handOver(buffers, declaredCount);
    for (std::int32_t c = 0; c < declaredCount; ++c)
        nrv::CAudioBufferPool::release(buffers[c]);
    // Advanced once per block, after all channels, so that they cover the same span: with blocks
    // of 64, samples 0 to 63, then 64 to 127.
    position += blockLength;
}

void TestPass::updateStructure()
{
    ++structureUpdates;
    if (!structureChanged)
        return;
    const std::int32_t extra = definition ? definition->getAttrInt(nrv::CTextString("latency")) : 0;
    declaredSampleRate = sampleRate;
    declaredCount = mainPort->channelCount;
    // Key and group pass through; an input latency of 10 with "latency" 32 is declared as 42.
    for (std::int32_t i = 0; i < declaredCount; ++i) {
        declaredFormat[i].first = mainPort->slots[i].first;
        declaredFormat[i].group = mainPort->slots[i].group;
        declaredFormat[i].latency = mainPort->slots[i].latency + extra;
    }
    publishFormat();
}

void TestPass::process()
{
    run();
    ++runs;
    const double add = definition ? definition->getAttrDouble(nrv::CTextString("add")) : 0.0;
    double* buffers[nrv::kAudioPortChannels] = {};
    // The port's count can differ from the one declared at the last structure change, so only
    // channels present in both are processed.
    const std::int32_t n = mainPort->channelCount < declaredCount ? mainPort->channelCount : declaredCount;
    for (std::int32_t c = 0; c < n; ++c) {
        const double* in = mainPort->channelRefs[c]->buffer;
        // At least one sample is asked for, so a block of length 0 still gets a buffer to hand
        // over.
        buffers[c] = bufferPool->take(blockLength > 0 ? blockLength : 1);
        // A channel without a buffer counts as silence and leaves as the constant "add".
        for (std::int32_t i = 0; i < blockLength; ++i)
            buffers[c][i] = (in ? in[i] : 0.0) + add;
    }
    handOver(buffers, n);
    for (std::int32_t c = 0; c < n; ++c)
        nrv::CAudioBufferPool::release(buffers[c]);
    releaseInputs();
}

Graph::Graph()
{
    registerProcessTags();
    collector.setEnv(&audioEnv);
    env.audioEnv = &audioEnv;
    env.collector = &collector;
    source.setup(nullptr, nullptr, &env, 0, 0, &pool);
    output.setup(nullptr, nullptr, &env, 0, 0, &pool);
}

Graph::~Graph()
{
    // The main node is taken out of the graph and deleted here, while the source and output
    // members it was joined to still exist.
    if (main) {
        source.disconnect(main, 0, 0);
        main->disconnectAll();
        delete main;
    }
}

void Graph::attach(nrv::CAudioProcessBase* mainNode)
{
    main = mainNode;
    source.connect(main, 0, 0);
    main->connect(&output, 0, 0);
}

std::vector<std::vector<double>> Graph::block(std::int32_t length)
{
    source.blockLength = length;
    source.process();
    main->process();
    output.run();
    std::vector<std::vector<double>> out;
    for (std::int32_t c = 0; c < output.mainPort->channelCount; ++c) {
        const double* b = output.mainPort->channelRefs[c]->buffer;
        // A channel without a buffer becomes an empty vector, which a test can tell from a block
        // of zeros.
        out.emplace_back(b ? std::vector<double>(b, b + length) : std::vector<double>());
    }
    output.releaseInputs();
    return out;
}

DefTree::DefTree()
{
    registerProcessTags();
    mRoot = new nrv::CObject;
    mRoot->initAsRoot(nullptr);
}

DefTree::~DefTree() { nrv::CObject::destroyTree(mRoot); }

// Each step runs only if the ones before gave no error. nullptr comes back only when no child was
// made; a child that failed later is still returned and queued for finish().
nrv::CObject* DefTree::add(nrv::CObject* parent, const char* tag, const char* name, const Attrs& attrs)
{
    nrv::CObject* child = nullptr;
    std::string m = message((parent ? parent : mRoot)
                                ->addChild(child, nrv::CTextString(tag), nrv::CTextString(name), false));
    if (!child) {
        if (mError.empty())
            mError = m.empty() ? "no child" : m;
        return nullptr;
    }
    for (const auto& [key, value] : attrs)
        if (m.empty())
            m = message(child->setAttrText(nrv::CTextString(key), nrv::CTextString(value.c_str()), false));
    if (m.empty())
        m = message(child->init());
    if (m.empty())
        m = message(child->createChilds());
    if (mError.empty())
        mError = m;
    mAdded.push_back(child);
    return child;
}

std::string DefTree::finish()
{
    // A parent has to exist before its children are added, so walking backwards reaches children
    // first.
    for (auto it = mAdded.rbegin(); it != mAdded.rend(); ++it) {
        std::string m = message((*it)->initChilds());
        if (mError.empty())
            mError = m;
    }
    // A later finish() covers only newer objects, while the first error is kept.
    mAdded.clear();
    return mError;
}

} // namespace processtest
