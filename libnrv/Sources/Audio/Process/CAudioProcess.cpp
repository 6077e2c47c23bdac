/*
 * Builds a graph of child nodes from a definition and runs it block by block, either child by
 * child or by replaying a recorded flat plan. init() fills the entry and bypass tables that the
 * lookups at the end rely on. A block that cannot use the plan takes the general path in
 * process(), which ends by trying to record a new plan for the blocks after it. Change requests
 * gather in rebuildNeeded, and updateStructure() turns them into at most one rebuild per call.
 */
#include "Audio/Process/CAudioProcess.h"

#include "Audio/Process/CAudioFlatPlan.h"
#include "Audio/Process/CAudioProcessBypassStateDef.h"
#include "Audio/Process/CAudioProcessDef.h"
#include "Audio/Process/CAudioProcessLinkDef.h"
#include "Audio/Process/ProcessNames.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioProcess";

} // namespace

CAudioProcess::CAudioProcess() : mPlan(new CAudioFlatPlan)
{
    // Marks a forwarding node: skipBlock() then passes the length on to children or port
    // connections instead of consumerConnections.
    ownOutput = false;
}

CAudioProcess::~CAudioProcess()
{
    delete mPlan;
    // The entries array is the owner; entriesByName and references hold the same pointers and
    // delete nothing. An entry no link refers to has a null process, for which delete does
    // nothing.
    for (std::uint32_t i = entries.size(); i-- > 0;) {
        delete entries[i]->process;
        delete entries[i];
    }
    for (std::uint32_t i = bypassRecords.size(); i-- > 0;)
        delete bypassRecords[i];
}

CError* CAudioProcess::init()
{
    const CTextString& own = name ? *name : sharedEmptyString();
    // A null definition also gives a null cast, so it ends in the same error as a wrong class.
    const auto* def = dynamic_cast<const CAudioProcessDef*>(definition);
    if (!def)
        return addError(nullptr, kSourcePath, __LINE__, own,
                        CTextString("@nrvstr_CAudioProcess_init_ProcessDefClassInvalid Audio process def of invalid "
                                    "class supplied."));
    for (std::uint32_t i = 0; i < def->childDefCount(); ++i) {
        const CAudioProcessDefBase* child = def->childDef(i);
        if (child->getIsPrototype())
            continue;
        // The first failure stops the set-up; entries made so far stay in the array and go with
        // the destructor.
        if (CError* error = addProcess(child, child->getShortName()))
            return passError(error, kSourcePath, __LINE__, own);
    }
    // A link that names no child of this composite cannot be built in any
    // state: the definition is refused as a whole.
    const auto& byState = def->linksByState();
    // The endpoint "*" passes without an entry: a link from "*" to "Filter" needs only "Filter" to
    // be known.
    for (auto* e = byState.first(); e; e = byState.next(e))
        for (const CAudioProcessLinkDef* link : *e->value)
            for (const CTextString* endpoint : {&link->getSrcName(), &link->getDstName()})
                if (!(*endpoint == "*") && !findEntry(*endpoint)) {
                    bool prototype = false;
                    for (std::uint32_t i = 0; i < def->childDefCount(); ++i)
                        prototype = prototype || (def->childDef(i)->getIsPrototype() &&
                                                  def->childDef(i)->getShortName() == *endpoint);
                    // Prototypes got no entry above, so findEntry() misses them; a link that names
                    // one is accepted here.
                    if (!prototype)
                        return addError(nullptr, kSourcePath, __LINE__, own,
                                        CTextString("@nrvstr_CAudioProcess_init_UnknownLinkProcess Link to unknown "
                                                    "audio process '%1'."),
                                        *endpoint);
                }
    for (std::uint32_t i = 0; i < def->bypassStateCount(); ++i)
        addBypassState(def->bypassState(i));
    return nullptr;
}

CError* CAudioProcess::addProcess(const CAudioProcessDefBase* child, const CTextString& shortName)
{
    // Checked before anything is allocated, so a duplicate leaves the tables as they were.
    if (entriesByName.find(shortName))
        return addError(nullptr, kSourcePath, __LINE__, sharedEmptyString(),
                        CTextString("@nrvstr_CAudioProcess_addProcess_DupeName Duplicate audio process name '%1'."),
                        shortName);
    auto* entry = new CAudioProcessEntry;
    // The full name is the composite's name, a dot and the short name: "Synth" and "Filter" give
    // "Synth.Filter", and without an own name the result is ".Filter".
    entry->name = name ? *name : CTextString();
    entry->name.appendNarrow(".");
    entry->name.append(shortName);
    entry->isNode = child->getTag() == "audio:modNode";
    entry->definition = child;
    entriesByName.obtain(shortName)->value = entry;
    entries.add(entry);
    rebuildNeeded = true;
    return nullptr;
}

void CAudioProcess::addBypassState(const CAudioProcessBypassStateDef* stateDef)
{
    // Each record is its own heap object, so the field addresses given to watchParam() stay put
    // when the array grows.
    auto* record = new CAudioProcessBypassState;
    record->groupIndex = groupIndex;
    record->definition = stateDef;
    const CTextString& own = name ? *name : sharedEmptyString();
    watchParam(resolveRelativeName(own, stateDef->getParamName()), record->values, record->changeMask, false, false);
    if (!stateDef->getAndParamName().empty())
        watchParam(resolveRelativeName(own, stateDef->getAndParamName()), record->andValues, record->andChangeMask,
                   false, false);
    bypassRecords.add(record);
    bypassById.obtain(stateDef->getId())->value = record;
    rebuildNeeded = true;
}

void CAudioProcess::prepare()
{
    // Dropping the plan and the failure counts lets the next general block try a fresh recording
    // at once.
    mPlan->invalidate();
    mRefused = false;
    mPlanFailures = 0;
    mPlanWait = 0;
    CAudioProcessBase::prepare();
    for (CAudioProcessBase* child : runOrder)
        child->prepare();
}

void CAudioProcess::updateStructure()
{
    for (const CAudioProcessBypassState* record : bypassRecords)
        if (record->changeMask != 0 || record->andChangeMask != 0)
            rebuildNeeded = true;
    if (rebuildNeeded) {
        // Cleared before the rebuild, so a request raised while it runs is kept for the next call.
        rebuildNeeded = false;
        rebuild();
    }
}

void CAudioProcess::process()
{
    if (mPlan->ready()) {
        // Without an input connection the length is 0, which sends the block to the general run.
        const std::int32_t b = incomingList[0] ? incomingList[0]->blockLength : 0;
        // The order matters: runPreBlock() makes the nodes do work, so it comes last, once the
        // other checks have passed.
        if (b > 0 && mPlanEnabled && mPlan->steady() && mPlan->runPreBlock()) {
            blockLength = b;
            mPlan->run(b);
            return;
        }
        mPlan->invalidate();
    }
    run();
    // Released before the children run, so that a child can become the sole holder of a buffer and
    // write in place.
    releaseInputs();
    for (CAudioProcessBase* child : runOrder)
        child->process();
    // Children a cycle keeps from running still feed the consumers: those
    // connections get this block's length and no buffers.
    for (CAudioProcessBase* child : stalledOutputs)
        child->skipBlock(blockLength);
    planAfterBlock();
}

void CAudioProcess::planAfterBlock()
{
    if (!mPlanEnabled)
        return;
    // A node that cannot take part stays so until something changes, and a
    // graph that changes every block never gets steady: trying every block
    // would cost the general run a walk each time. A refused plan waits for
    // a change; after a few failures in a row, also for 1, 2, 4 ... up to
    // kPlanRetryBlocks blocks.
    if (mPlanWait > 0) {
        --mPlanWait;
        return;
    }
    // Nothing was updated since the refusal, so asking the nodes again would give the same answer;
    // this return does not count as a failure.
    if (mRefused && environment && environment->updates == mRefusedAt)
        return;
    mPlan->begin(this);
    // Running out of room in the plan counts as a refusal too. A false finish() does not, so that
    // case is tried again without waiting for an update.
    mRefused = !addToPlan(*mPlan) || mPlan->full();
    if (!mRefused && mPlan->finish()) {
        mPlanFailures = 0;
        return;
    }
    mPlan->invalidate();
    mRefusedAt = environment ? environment->updates : 0;
    ++mPlanFailures;
    if (mPlanFailures > kPlanFreeTries || (mRefused && !environment)) {
        // With 4 free tries, failure 5 gives doubling 1 and a wait of 1 block, failure 7 waits 4,
        // and failure 11 reaches the limit of 64. A refusal without an environment has no update
        // count to watch, so it waits 64 blocks from the first failure on.
        const std::int32_t doubling = mPlanFailures - kPlanFreeTries;
        mPlanWait = doubling >= 7 ? kPlanRetryBlocks : std::int32_t(1) << (doubling > 0 ? doubling - 1 : 6);
    }
}

bool CAudioProcess::addToPlan(CAudioFlatPlan& plan)
{
    if (!stalledOutputs.empty() || !planRun(plan))
        return false;
    // A refusal halfway leaves a partial recording in the plan; planAfterBlock() invalidates it.
    for (CAudioProcessBase* child : runOrder)
        if (!child->addToPlan(plan))
            return false;
    return true;
}

void CAudioProcess::setFlatPlanEnabled(bool enabled)
{
    mPlanEnabled = enabled;
    mPlan->invalidate();
    mRefused = false;
    mPlanFailures = 0;
    mPlanWait = 0;
}

void CAudioProcess::disconnectAll()
{
    // The null key stands for the composite's output and has no process to disconnect.
    for (auto* e = references.first(); e; e = references.next(e))
        if (e->key && e->key->process)
            e->key->process->disconnectAll();
    CAudioProcessBase::disconnectAll();
}

CAudioProcessEntry* CAudioProcess::findEntry(const CTextString& shortName) const
{
    auto* e = entriesByName.find(shortName);
    return e ? e->value : nullptr;
}

bool CAudioProcess::isBypassed(const CAudioProcessEntry* entry) const
{
    // The entry must not be null. A state id without a record means the child is not bypassed.
    auto* e = bypassById.find(entry->definition->getBypassStateId());
    return e && e->value->holds(elementIndex);
}

bool CAudioProcess::linkBypassed(const CAudioProcessLinkDef& link) const
{
    // One held state is enough to bypass the link; ids without a record are ignored.
    for (std::int32_t id : link.getBypassStateIds())
        if (auto* e = bypassById.find(id); e && e->value->holds(elementIndex))
            return true;
    return false;
}

CAudioProcessEntry* CAudioProcess::findLive(const CTextString& shortName) const
{
    // Null means either unknown or bypassed; findEntry() tells the two apart.
    CAudioProcessEntry* entry = findEntry(shortName);
    return entry && !isBypassed(entry) ? entry : nullptr;
}

} // namespace nrv
