/*
 * Turns one steady block of a node graph into a fixed array of steps and replays it for later
 * blocks. While building, nodes record which buffer address reaches which descriptor, and a step
 * takes its source from those records at the moment it is added, so producers must be recorded
 * before their consumers. Closing the plan adds what consumers outside the graph need and accepts
 * the plan only if nothing overflowed and no change is pending. For each block the caller checks
 * for changes, runs the pre-block calls and then the steps; the run ends by dropping the
 * references held inside the graph.
 */
#include "Audio/Process/CAudioFlatPlan.h"

#include "Audio/Modules/CAudioModule.h"
#include "Audio/Process/CAudioAlignDelay.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Process/CAudioConnection.h"
#include "Audio/Process/CAudioProcessBase.h"

namespace nrv {
namespace {

// Steps dereference their source without testing it, so "no buffer" is the address of this null
// pointer and not a null address.
double* const kNoBuffer = nullptr;

} // namespace

CAudioFlatPlan::Source CAudioFlatPlan::noBuffer()
{
    return &kNoBuffer;
}

// Resets counts only; entries beyond a count are never read. The overflow flag is cleared nowhere
// else, so one failed add makes finish refuse the whole build.
void CAudioFlatPlan::begin(CAudioProcessBase* root)
{
    mRoot = root;
    mReady = false;
    mFull = false;
    mStepCount = 0;
    mNodeCount = 0;
    mPassedCount = 0;
    mPreBlockCount = 0;
    mFilledCount = 0;
    mModuleCount = 0;
}

// A node seen twice keeps its first entry and the wiring serial taken then; inside can turn true
// but never back to false.
bool CAudioFlatPlan::watchNode(CAudioProcessBase* node, bool inside)
{
    for (std::int32_t i = 0; i < mNodeCount; ++i)
        if (mNodes[i].node == node) {
            mNodes[i].inside = mNodes[i].inside || inside;
            return true;
        }
    if (mNodeCount >= kMaxNodes) {
        mFull = true;
        return false;
    }
    mNodes[mNodeCount++] = Node{node, node->wiringSerial, inside};
    return true;
}

bool CAudioFlatPlan::addNode(CAudioProcessBase* node)
{
    return watchNode(node, true);
}

bool CAudioFlatPlan::isInside(const CAudioProcessBase* node) const
{
    for (std::int32_t i = 0; i < mNodeCount; ++i)
        if (mNodes[i].node == node)
            return mNodes[i].inside;
    return false;
}

// The answer depends on what has been passed so far. If a module's output field was passed into X,
// and sourceOf(X) was then passed into Y, sourceOf(Y) is the module's field itself, with no step
// between.
CAudioFlatPlan::Source CAudioFlatPlan::sourceOf(const CAudioChannelDesc* desc) const
{
    if (!desc)
        return noBuffer();
    // The latest hand-over into a descriptor is the one a block leaves there.
    for (std::int32_t i = mPassedCount; i-- > 0;)
        if (mPassed[i].target == desc)
            return mPassed[i].source;
    return &desc->buffer;
}

bool CAudioFlatPlan::pass(CAudioChannelDesc* target, Source source, CAudioConnection* connection,
                          CAudioProcessBase* consumer)
{
    if (mPassedCount >= kMaxSources) {
        mFull = true;
        return false;
    }
    mPassed[mPassedCount++] = Passed{target, source, connection, consumer};
    return true;
}

bool CAudioFlatPlan::deliver(CAudioConnection* connection, CAudioProcessBase* consumer)
{
    // The null target marks a block-length entry for finish; sourceOf never matches it, because it
    // turns a null descriptor away first.
    return pass(nullptr, noBuffer(), connection, consumer);
}

bool CAudioFlatPlan::addStep(const Step& step)
{
    if (mStepCount >= kMaxSteps) {
        mFull = true;
        return false;
    }
    mSteps[mStepCount++] = step;
    return true;
}

bool CAudioFlatPlan::fill(CAudioChannelDesc* desc)
{
    if (!desc)
        return true;
    const Source source = sourceOf(desc);
    // Filled from outside the graph (or by nobody): already where the module reads it.
    if (source == &desc->buffer)
        return true;
    // One step per descriptor is enough: its reference lasts until the end of run, so later
    // modules find the buffer still there.
    for (std::int32_t i = 0; i < mFilledCount; ++i)
        if (mFilled[i] == desc)
            return true;
    if (mFilledCount >= kMaxSources) {
        mFull = true;
        return false;
    }
    mFilled[mFilledCount++] = desc;
    return addStep(Step{Kind::Fill, desc, source, nullptr, nullptr, nullptr});
}

bool CAudioFlatPlan::addModule(CAudioModule* module)
{
    if (mModuleCount >= kMaxSteps) {
        mFull = true;
        return false;
    }
    mModules[mModuleCount++] = module;
    return addStep(Step{Kind::Module, nullptr, nullptr, module, nullptr, nullptr});
}

bool CAudioFlatPlan::addFeed(CAudioAlignDelay* entry)
{
    return addStep(Step{Kind::Feed, nullptr, sourceOf(entry->channel), nullptr, entry, nullptr});
}

bool CAudioFlatPlan::addPreBlock(CAudioProcessBase* node)
{
    if (mPreBlockCount >= kMaxOutside) {
        mFull = true;
        return false;
    }
    mPreBlock[mPreBlockCount++] = node;
    return true;
}

bool CAudioFlatPlan::finish()
{
    mReady = false;
    if (mFull || !mRoot)
        return false;
    // What reaches a consumer outside the graph is filled for it at the end
    // of the block, with the block length its run reads.
    const std::int32_t passed = mPassedCount;
    for (std::int32_t i = 0; i < passed; ++i) {
        const Passed& p = mPassed[i];
        if (!p.consumer || isInside(p.consumer))
            continue;
        // Watched for its wiring only: changes pending in an outside consumer do not hold the plan
        // back.
        if (!watchNode(p.consumer, false))
            return false;
        if (p.target) {
            // Not entered in mFilled, so run leaves this reference with the consumer.
            auto* target = const_cast<CAudioChannelDesc*>(p.target);
            if (!addStep(Step{Kind::Fill, target, p.source, nullptr, nullptr, nullptr}))
                return false;
            continue;
        }
        bool known = false;
        for (std::int32_t s = 0; s < mStepCount && !known; ++s)
            known = mSteps[s].kind == Kind::Deliver && mSteps[s].connection == p.connection;
        if (!known && !addStep(Step{Kind::Deliver, nullptr, nullptr, nullptr, nullptr, p.connection}))
            return false;
    }
    mReady = steady();
    return mReady;
}

bool CAudioFlatPlan::steady() const
{
    for (std::int32_t i = 0; i < mNodeCount; ++i) {
        const Node& n = mNodes[i];
        if (n.node->wiringSerial != n.wiring)
            return false;
        if (n.inside && (n.node->changeCounter > 0 || n.node->paramsChanged))
            return false;
    }
    return true;
}

// planPreBlock stands left of the ||, so an earlier true cannot short-circuit a later node's call.
bool CAudioFlatPlan::runPreBlock()
{
    bool general = false;
    // Every call runs: each one's work belongs to this block either way.
    for (std::int32_t i = 0; i < mPreBlockCount; ++i)
        general = mPreBlock[i]->planPreBlock() || general;
    if (general)
        mReady = false;
    return !general;
}

void CAudioFlatPlan::run(std::int32_t b)
{
    for (const Step *s = mSteps, *end = mSteps + mStepCount; s != end; ++s) {
        switch (s->kind) {
        case Kind::Fill: {
            double* x = *s->source;
            // Reference first, release second: if the target already holds x as its last
            // reference, the reverse order would put x on the free list and overwrite its first
            // bytes with the list link.
            CAudioBufferPool::addRef(x);
            CAudioBufferPool::release(s->target->buffer);
            s->target->buffer = x;
            break;
        }
        case Kind::Module:
            s->module->processBlock(b);
            break;
        case Kind::Feed: {
            // The general run's alignment of a port nobody reads, step by step.
            const double* x = *s->source;
            CDSPModDelay& line = s->entry->line;
            // Leaves fresh set, so the first sample is captured from the first block that does
            // carry a buffer.
            if (!x)
                break;
            if (line.fresh) {
                if (line.holdFirstSample)
                    line.fillValue = x[0];
                line.fresh = false;
            }
            line.feed(x, b);
            break;
        }
        case Kind::Deliver:
            s->connection->blockLength = b;
            break;
        }
    }
    // The graph's own references go as the general run's releases would
    // drop them: the inputs filled inside, the modules' outputs, the root's
    // input. What the outside consumers were filled with stays theirs.
    for (std::int32_t i = 0; i < mFilledCount; ++i) {
        // For example, a module output with count 1, filled into one inside and one outside input,
        // stands at 3; this release makes it 2 and the module's own makes it 1, held by the
        // outside consumer.
        CAudioBufferPool::release(mFilled[i]->buffer);
        mFilled[i]->buffer = nullptr;
    }
    for (std::int32_t i = 0; i < mModuleCount; ++i)
        mModules[i]->releaseOutputs();
    mRoot->releaseInputs();
}

std::int32_t CAudioFlatPlan::moduleStepCount() const
{
    return mModuleCount;
}

} // namespace nrv
