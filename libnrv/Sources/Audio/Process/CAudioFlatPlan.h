#pragma once
// The steady block of a composite's graph as a flat list of kernel calls.
// While no node of the graph has a change pending, a block needs none of the
// general run's compilation, updates, per-node hand-over and reference
// counting: the plan calls, in the general run's order, the modules that
// compute, the alignment feeds of ports nobody reads, and copies the buffers
// that reach a consumer outside the graph. Stages that only pass buffers on
// by reference (a router at identity, a unity gain, a bypass that is off)
// leave no step: their consumers read the buffer where it was made.
//
// Buffers keep their reference counts: a descriptor a step fills holds a
// reference, and the plan drops every reference it made inside the graph at
// the end of the block, so after a plan block the graph holds what a general
// block leaves (only the outside consumers' inputs), and the general run may
// take over at any block. Same modules, same order, same arithmetic: the
// output is the general run's, bit for bit.
//
// Building: CAudioProcessBase::addToPlan of each node, in run order, records
// what the node does in steady blocks (a node that cannot take part refuses,
// and the graph keeps the general run). Storage is fixed (and zeroed) at
// construction: building and running never allocate.
//
// Threads: the graph's audio thread (or the owner's set-up); no lock.
#include "Audio/Process/CAudioChannelDesc.h"
#include "Core/CCheckedObject.h"

#include <cstdint>

namespace nrv {

class CAudioConnection;
class CAudioModule;
class CAudioProcessBase;
struct CAudioAlignDelay;

class CAudioFlatPlan : public CCheckedObject {
public:
    static constexpr std::int32_t kMaxSteps = 128;
    static constexpr std::int32_t kMaxNodes = 64;
    static constexpr std::int32_t kMaxSources = 256;
    static constexpr std::int32_t kMaxOutside = 64;

    /// Where a step finds a buffer: the address of a descriptor's or a
    /// module output's buffer field (read when the step runs).
    using Source = double* const*;

    CAudioFlatPlan() = default;
    CAudioFlatPlan(const CAudioFlatPlan&) = delete;
    CAudioFlatPlan& operator=(const CAudioFlatPlan&) = delete;

    // Building (CAudioProcessBase::addToPlan).
    /// Empties the plan; it is not ready until finish succeeds.
    void begin(CAudioProcessBase* root);
    /// A node of the graph: its change state is checked before each block.
    /// False when the node table is full.
    bool addNode(CAudioProcessBase* node);
    /// The buffer a descriptor carries in a steady block: the source a node
    /// of the plan passed into it, else its own buffer field (filled from
    /// outside the graph, or by nobody: then it stays null, as in the run).
    Source sourceOf(const CAudioChannelDesc* desc) const;
    /// A source that never carries a buffer.
    static Source noBuffer();
    /// Records that a node hands source on into target, a channel of
    /// connection that feeds consumer. False when full.
    bool pass(CAudioChannelDesc* target, Source source, CAudioConnection* connection, CAudioProcessBase* consumer);
    /// Records that a node's hand-over sets the block length of connection
    /// (consumer outside the graph: the plan sets it too). False when full.
    bool deliver(CAudioConnection* connection, CAudioProcessBase* consumer);
    /// The descriptor gets its source's buffer (with a reference) before the
    /// next module step reads it. False when full.
    bool fill(CAudioChannelDesc* desc);
    /// Module step: processBlock of a module that computes its outputs.
    bool addModule(CAudioModule* module);
    /// The run's alignment step of a port nobody reads: the ring moves on.
    bool addFeed(CAudioAlignDelay* entry);
    /// A call before the block (CAudioProcessBase::planPreBlock).
    bool addPreBlock(CAudioProcessBase* node);
    /// Closes the plan: the buffers that reach consumers outside the graph.
    /// False (plan not ready) when storage ran out or a node has a change
    /// pending.
    bool finish();

    // Running.
    bool ready() const { return mReady; }
    /// Storage ran out while building (the plan cannot be ready).
    bool full() const { return mFull; }
    void invalidate() { mReady = false; }
    /// True while no node of the plan has a change pending.
    bool steady() const;
    /// Runs the calls before the block; false when one of them wants the
    /// general run for this block (the plan is then not ready).
    bool runPreBlock();
    /// One block of length samples (>= 1): every step, then the graph's
    /// own references dropped. Call after steady() and runPreBlock().
    void run(std::int32_t length);

    std::int32_t stepCount() const { return mStepCount; }
    std::int32_t moduleStepCount() const;
    std::int32_t nodeCount() const { return mNodeCount; }

private:
    enum class Kind : std::uint8_t { Fill, Module, Feed, Deliver };
    struct Step {
        Kind kind;
        CAudioChannelDesc* target;
        Source source;
        CAudioModule* module;
        CAudioAlignDelay* entry;
        CAudioConnection* connection;
    };
    struct Node {
        CAudioProcessBase* node;
        std::uint32_t wiring;
        bool inside;
    };
    struct Passed {
        const CAudioChannelDesc* target;
        Source source;
        CAudioConnection* connection;
        CAudioProcessBase* consumer;
    };

    bool addStep(const Step& step);
    bool watchNode(CAudioProcessBase* node, bool inside);
    bool isInside(const CAudioProcessBase* node) const;

    CAudioProcessBase* mRoot = nullptr;
    bool mReady = false;
    bool mFull = false;
    // Zeroed at construction: the pages are touched off the audio thread.
    Step mSteps[kMaxSteps] = {};
    std::int32_t mStepCount = 0;
    Node mNodes[kMaxNodes] = {};
    std::int32_t mNodeCount = 0;
    Passed mPassed[kMaxSources] = {};
    std::int32_t mPassedCount = 0;
    CAudioProcessBase* mPreBlock[kMaxOutside] = {};
    std::int32_t mPreBlockCount = 0;
    /// Descriptors the steps filled inside the graph, released after the block.
    CAudioChannelDesc* mFilled[kMaxSources] = {};
    std::int32_t mFilledCount = 0;
    CAudioModule* mModules[kMaxSteps] = {};
    std::int32_t mModuleCount = 0;
};

} // namespace nrv
