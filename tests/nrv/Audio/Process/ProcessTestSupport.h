#pragma once
// Helpers of the process-engine tests: a source node that feeds a graph from
// test signals, a pass module that adds a constant and a latency (the least
// module a graph needs that is instantiated, unlike a junction node), the
// wrapper-like driver around a main process and an output node, a builder of
// definition trees in code and a log catcher.
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamFilter.h"
#include "Audio/Process/CAudioProcessBase.h"
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Process/CModOutput.h"
#include "Core/CDebugLog.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace processtest {

using Attrs = std::vector<std::pair<const char*, std::string>>;

/// Registers the process engine's tags and "test:pass" once per process.
void registerProcessTags();

/// An own-output node that hands one pooled buffer per declared channel to
/// its consumers each block: sample i of channel c is signal(c, t0 + i).
class TestSource : public nrv::CAudioProcessBase {
public:
    /// Declares channels (key, group, latency) at a rate and publishes them.
    void setFormat(double rate, const std::vector<nrv::CAudioChannelDesc>& channels);
    void process() override;

    std::function<double(int channel, long sample)> signal = [](int, long) { return 1.0; };
    long position = 0;
};

/// "test:pass": an own-output module; every port-0 channel leaves as a new
/// buffer of input + "add", its latency raised by "latency" samples.
class TestPass : public nrv::CAudioProcessBase {
public:
    void updateStructure() override;
    void process() override;
    int runs = 0;
    int structureUpdates = 0;
};

class TestPassDef : public nrv::CAudioProcessDefBase {
public:
    nrv::CAudioProcessBase* createProcess() const override { return new TestPass; }
    static nrv::CObject* create() { return new TestPassDef; }
};

/// "test:one-to-one-filter": a parameter filter of one source and one
/// destination (its init fails when the definition names more).
class OneToOneFilterDef : public nrv::CAudioParamFilterDef {
public:
    nrv::CAudioParamFilter* createFilter() override;
    static nrv::CObject* create() { return new OneToOneFilterDef; }
};

/// A pool, an environment with a collector, a source feeding a main node and
/// an output node after it, as the plug-in wrapper arranges them.
struct Graph {
    Graph();
    ~Graph();
    /// Joins source -> main -> output (main forwarding or not); owns main.
    void attach(nrv::CAudioProcessBase* mainNode);
    /// One block: source, main, output's base stage; returns the output's
    /// channels (copies), then releases them.
    std::vector<std::vector<double>> block(std::int32_t length);

    nrv::CAudioBufferPool pool;
    nrv::CAudioEnv audioEnv;
    nrv::CAudioParamCollector collector;
    nrv::CAudioProcessEnv env;
    TestSource source;
    nrv::CModOutput output;
    nrv::CAudioProcessBase* main = nullptr;
};

/// Definition objects built in code: add() runs init and createChilds,
/// finish() runs initChilds on everything added, children first.
class DefTree {
public:
    DefTree();
    ~DefTree();
    nrv::CObject* root() const { return mRoot; }
    nrv::CObject* add(nrv::CObject* parent, const char* tag, const char* name, const Attrs& attrs = {});
    /// The first error of init, createChilds or initChilds so far ("" none).
    std::string finish();
    const std::string& error() const { return mError; }

private:
    nrv::CObject* mRoot = nullptr;
    std::vector<nrv::CObject*> mAdded;
    std::string mError;
};

/// Collects the debug log's lines while it lives.
class LogCatcher : public nrv::CLogSink {
public:
    LogCatcher() { nrv::setLogSink(this); }
    ~LogCatcher() override { nrv::setLogSink(nullptr); }
    void receive(const char* text) override { lines += text; }
    std::string lines;
};

/// Descriptor shorthand.
inline nrv::CAudioChannelDesc desc(int key, int group = 0, int latency = 0)
{
    nrv::CAudioChannelDesc d;
    d.first = key;
    d.group = group;
    d.latency = latency;
    return d;
}

/// The first message of an error ("" for success); deletes it.
std::string message(nrv::CError* error);

} // namespace processtest
