/*
 * Stores layout numbers as registers and keeps them up to date. A register holds a float and may
 * carry a small stack program that computes it from constants and other registers; each allocated
 * register it reads lists it as a dependent. Setting a program or a constant changes the value,
 * and a change beyond kSettle is passed on to the dependents, by recursion or in dependency order.
 * The owners of changed registers are queued for an area update. Further queues collect areas for
 * placement, compact size and repaint, and a caller takes a whole list at once by detaching it.
 */
#include "UI/CViewAreaContext.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"
#include "UI/CViewArea.h"

#include <cmath>
#include <cstdio>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewAreaContext";

// A comparison with NaN is false, so a NaN result counts as a change each time.
bool withinSettle(float a, float b)
{
    return std::fabs(a - b) <= CViewAreaContext::kSettle;
}

// The negative branch mirrors the positive one: 2.5 gives floor(3.0) = 3, and -2.5 gives
// -floor(3.0) = -3.
float roundHalfAwayF(float t)
{
    return t >= 0.0f ? std::floor(t + 0.5f) : -std::floor(0.5f - t);
}

/// The count operand of opcode 6: rounded half away from zero, truncated.
std::int64_t maxCount(float t)
{
    float r = roundHalfAwayF(t);
    // Written as a negated range so that NaN fails it too; the bounds also keep the cast to an
    // integer defined. The -1 is refused by checkProgram and handled as out of range by run.
    if (!(r > -1e9f && r < 1e9f))
        return -1;
    return std::int64_t(r);
}

CError* programError(int line, const char* message, std::uint32_t word)
{
    return addError(nullptr, kSourcePath, line, sharedEmptyString(), message, formatInt(std::int32_t(word)));
}

// Removing one entry is enough, because appendUnique puts an area into a list once.
void removeFirst(CViewAreaContext::CAreaList* list, CViewArea* area)
{
    if (!list)
        return;
    for (std::uint32_t i = 0; i < list->size(); ++i)
        if ((*list)[i] == area) {
            list->removeAt(i);
            return;
        }
}

} // namespace

CViewAreaContext::CViewAreaContext() = default;

CViewAreaContext::~CViewAreaContext()
{
    // Lists that were detached are no longer reachable from these members, so they stay with
    // whoever took them.
    for (std::int32_t b = mBlockCount - 1; b >= 0; --b)
        delete mBlocks[b];
    delete mAreaUpdate;
    delete mRepaint;
    delete mCompactSize;
    delete mPlacement;
}

// Called when the free list has run out. Blocks are allocated one by one and stay where they are,
// so the value addresses given out by allocRegister remain valid as the context grows.
bool CViewAreaContext::addBlock()
{
    if (std::uint32_t(mBlockCount) == kMaxBlocks)
        return false;
    CBlock* block = new CBlock();
    mBlocks[mBlockCount] = block;
    // A register index is the block number times kBlockSize plus the place in the block.
    std::int32_t first = mBlockCount * std::int32_t(kBlockSize);
    std::int32_t count = std::int32_t(kBlockSize);
    // The very last slot stays out of the free list: its index is the sink.
    if (std::uint32_t(mBlockCount) + 1 == kMaxBlocks)
        --count;
    // Chains the slots in rising order, so the lowest index is handed out first, and ties the last
    // one to the previous head.
    for (std::int32_t i = 0; i < count; ++i)
        block->slots[i].nextFree = i + 1 < count ? first + i + 1 : mFreeHead;
    mFreeHead = first;
    ++mBlockCount;
    mCapacity += std::int32_t(kBlockSize);
    return true;
}

// Even on failure the caller gets a usable index and address: the sink, which reads as 0. The
// error is returned as well and has to be handled by the caller.
CError* CViewAreaContext::allocRegister(CViewArea* owner, std::uint16_t& index, float*& value)
{
    if (mFreeHead < 0 && !addBlock()) {
        index = kSinkRegister;
        mSinkValue = 0.0f;
        value = &mSinkValue;
        // The capacity counts whole blocks, so one is taken off for the slot kept as the sink.
        return NRV_NEW_ERROR("Too many view-area registers (%1).", formatInt(mCapacity - 1));
    }
    index = std::uint16_t(mFreeHead);
    CRegister& reg = slot(index);
    mFreeHead = reg.nextFree;
    reg.nextFree = -1;
    reg.program.reset();
    reg.dependents.reset();
    reg.owner = owner;
    reg.used = true;
    reg.value = 0.0f;
    value = &reg.value;
    return nullptr;
}

// Readers of the register lose their programs and fall to 0. These values are written directly,
// not through setValue, so nothing is propagated or queued from here.
void CViewAreaContext::freeRegister(std::uint16_t index)
{
    if (!isAllocated(index))
        return;
    CRegister& reg = slot(index);
    while (!reg.dependents.empty()) {
        std::uint16_t dependent = reg.dependents[0];
        if (dependent != index && isAllocated(dependent)) {
            // The reader's program is cut: its other reads are unlinked too,
            // so no register keeps an entry for a program that is gone.
            linkReads(dependent, true);
            CRegister& d = slot(dependent);
            d.program.reset();
            d.value = 0.0f;
        }
        // linkReads has normally removed the entry already. This covers a register that reads
        // itself and a reader no longer allocated; without it the loop would not end.
        if (!reg.dependents.empty() && reg.dependents[0] == dependent)
            reg.dependents.removeAt(0);
    }
    // Must come before the program is reset, since linkReads finds the registers to unlink by
    // walking that program.
    linkReads(index, true);
    reg.program.reset();
    reg.dependents.reset();
    reg.value = 0.0f;
    reg.owner = nullptr;
    reg.used = false;
    reg.nextFree = mFreeHead;
    mFreeHead = index;
}

// Adds or removes the register in the dependents list of each register its program reads. Callers
// unlink while the old program is still in place and link after the new one is stored.
void CViewAreaContext::linkReads(std::uint16_t index, bool unlink)
{
    if (!isAllocated(index))
        return;
    const CProgram& words = slot(index).program;
    for (std::uint32_t i = 0; i < words.size(); ++i) {
        std::uint16_t word = words[i];
        if (word != opConst && word != opRegister)
            continue;
        // Steps over the operand, which could otherwise be mistaken for an opcode: a constant's
        // index may equal the number of opRegister.
        if (++i >= words.size())
            break;
        if (word != opRegister || !isAllocated(words[i]))
            continue;
        CSmallArray<std::uint16_t, 4>& list = slot(words[i]).dependents;
        std::uint32_t at = 0;
        // A reader is listed once however often it reads the register, so a program that adds a
        // register to itself is run once per change. On unlinking, the second read then finds
        // nothing to remove.
        while (at < list.size() && list[at] != index)
            ++at;
        if (unlink) {
            if (at < list.size())
                list.removeAt(at);
        } else if (at == list.size()) {
            list.add(index);
        }
    }
}

// Returns null for a program that run can execute without leaving its stack. The final depth is
// not checked here: a program that ends with other than one value is accepted, and evaluate then
// leaves the register's value as it was.
CError* CViewAreaContext::checkProgram(const std::uint16_t* words, std::uint32_t count) const
{
    // Simulates the stack depth of a run, so that evaluation never leaves the
    // 256 places and opcode 6 never takes more values than there are.
    std::int64_t depth = 0;
    bool lastWasConstant = false;
    float lastConstant = 0.0f;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t word = words[i];
        bool constantPush = false;
        switch (word) {
        case opConst:
        case opRegister:
            if (i + 1 >= count)
                return programError(__LINE__, "Program operand missing at word %1.", i);
            if (word == opConst) {
                if (words[i + 1] >= mConstants.size())
                    return programError(__LINE__, "Invalid constant index at word %1.", i);
                lastConstant = mConstants[words[i + 1]];
                constantPush = true;
            } else if (!isAllocated(words[i + 1]) && words[i + 1] != kSinkRegister) {
                return programError(__LINE__, "Invalid register index at word %1.", i);
            }
            ++i;
            // i already points at the operand, hence i - 1 in the message.
            if (++depth > std::int64_t(kStackSize))
                return programError(__LINE__, "Program stack overflow at word %1.", i - 1);
            break;
        case opDiv:
        case opMax:
        case opMin:
        case opSub:
        case opMul:
        case opAdd:
            if (depth < 2)
                return programError(__LINE__, "Program stack underflow at word %1.", i);
            --depth;
            break;
        case opSafeDiv:
        case opClamp:
            if (depth < 3)
                return programError(__LINE__, "Program stack underflow at word %1.", i);
            depth -= 2;
            break;
        case opHalf:
        case opFloor:
        case opRound:
            if (depth < 1)
                return programError(__LINE__, "Program stack underflow at word %1.", i);
            break;
        case opMaxN: {
            if (depth < 1)
                return programError(__LINE__, "Program stack underflow at word %1.", i);
            // The count must be a constant pushed by the word just before, as a computed one is
            // unknown here. It occupies a place itself, so four values and the count 4 make depth
            // 5, n may be at most 4, and the depth drops to 1. A count of 0 passes and leaves the
            // depth alone; run turns it into 0.
            std::int64_t n = lastWasConstant ? maxCount(lastConstant) : -1;
            if (n < 0 || n > depth - 1)
                return programError(__LINE__, "Invalid maximum count at word %1.", i);
            depth -= n;
            break;
        }
        default:
            break;
        }
        lastWasConstant = constantPush;
    }
    return nullptr;
}

// Setting the same words again does nothing, so a layout pass can reassign unchanged programs
// cheaply. An index that is not allocated, such as the sink, is ignored without an error.
CError* CViewAreaContext::setProgram(std::uint16_t index, const std::uint16_t* words, std::uint32_t count)
{
    if (!isAllocated(index))
        return nullptr;
    CRegister& reg = slot(index);
    if (reg.program.size() == count && (count == 0 || std::memcmp(reg.program.data(), words, count * 2) == 0))
        return nullptr;
    // Checked before anything is touched, so a refused program leaves the old one, its links and
    // the value in place.
    if (CError* error = checkProgram(words, count))
        return error;
    linkReads(index, true);
    reg.program.assign(words, count);
    linkReads(index, false);
    beginChange();
    evaluate(index, 0);
    return nullptr;
}

// Turns the register into a plain value: its program goes, while its own readers stay linked and
// follow the new value.
void CViewAreaContext::setConstant(std::uint16_t index, float value)
{
    if (!isAllocated(index))
        return;
    linkReads(index, true);
    slot(index).program.reset();
    beginChange();
    setValue(index, value, 0);
}

// Unlike setConstant, this keeps the last computed value and notifies no reader.
void CViewAreaContext::clearProgram(std::uint16_t index)
{
    if (!isAllocated(index))
        return;
    linkReads(index, true);
    slot(index).program.reset();
}

// Stores a value and carries the change to the readers. Each step through evaluate raises level by
// one, and a step past kMaxLevel is logged and dropped, which is what ends a cycle that does not
// settle. A change within kSettle stops here, so the readers are not run for it.
void CViewAreaContext::setValue(std::uint16_t index, float value, std::int32_t level)
{
    if (!isAllocated(index))
        return;
    CRegister& reg = slot(index);
    if (withinSettle(reg.value, value))
        return;
    if (level > kMaxLevel) {
        char line[64];
        std::snprintf(line, sizeof line, "Too many recursions (level %i)", int(level));
        logText(line, true);
        return;
    }
    // Stored before the readers run, because their programs fetch it from the slot.
    reg.value = value;
    // Widely read registers, and chains deep enough to near the level cap
    // (a row of hundreds of children chains their positions), go on in
    // dependency order; a cycle keeps the level-by-level propagation.
    bool ordered = (level == 0 && reg.dependents.size() >= mOrderedFanOut) || level == kOrderedLevel;
    // propagateInOrder can fail only during its walk, before it has run any program, so the loop
    // below starts from an untouched state.
    if (ordered && !reg.dependents.empty() && propagateInOrder(index)) {
        queueAreaUpdate(slot(index).owner);
        return;
    }
    // The list is read by index: evaluation never changes a dependents list.
    for (std::uint32_t i = 0; i < reg.dependents.size(); ++i)
        evaluate(reg.dependents[i], level);
    queueAreaUpdate(reg.owner);
}

// Runs each affected reader at most once, after everything it depends on. Suppose register 2 reads
// 1, and 3 reads both 1 and 2: the walk finishes 3, 2, 1, so 2 runs before 3 and 3 runs once,
// where recursion could run it twice. Returns false, with no value changed, if it meets a cycle.
bool CViewAreaContext::propagateInOrder(std::uint16_t index)
{
    // Depth-first over the readers; the reverse post-order is a dependency
    // order. A reader met again while still on the walk closes a cycle.
    enum : std::uint8_t { onWalk = 1, done = 2 };
    // A new epoch makes all earlier visit and dirty marks stale, so the slots need no clearing.
    std::uint32_t epoch = ++mEpoch;
    mOrder.clear();
    mVisits.clear();
    slot(index).visitEpoch = epoch;
    slot(index).visitState = onWalk;
    mVisits.add({index, 0});
    while (!mVisits.empty()) {
        // Fetched anew in each round, as adding to mVisits may move its elements; top is not used
        // after the add below.
        CVisit& top = mVisits[mVisits.size() - 1];
        CRegister& n = slot(top.index);
        if (top.next < n.dependents.size()) {
            std::uint16_t d = n.dependents[top.next++];
            if (!isAllocated(d))
                continue;
            CRegister& r = slot(d);
            if (r.visitEpoch == epoch) {
                if (r.visitState == onWalk)
                    return false;
                continue;
            }
            r.visitEpoch = epoch;
            r.visitState = onWalk;
            mVisits.add({d, 0});
        } else {
            n.visitState = done;
            mOrder.add(top.index);
            mVisits.removeAt(mVisits.size() - 1);
        }
    }
    // Only direct readers start out dirty. Others become dirty when a register they read really
    // changes, so branches behind a settled value are skipped.
    for (std::uint16_t d : slot(index).dependents)
        slot(d).dirtyEpoch = epoch;
    // mOrder ends with index itself; everything before it runs last first.
    for (std::uint32_t i = mOrder.size() - 1; i-- > 0;) {
        std::uint16_t at = mOrder[i];
        CRegister& reg = slot(at);
        // countEvaluation comes last, so skipped registers do not use up the budget. Once the
        // budget is spent, the remaining registers keep their old values.
        if (reg.dirtyEpoch != epoch || reg.program.empty() || !countEvaluation(at))
            continue;
        std::int32_t depth = 0;
        run(reg, depth);
        if (depth != 1 || withinSettle(reg.value, mStack[0]))
            continue;
        reg.value = mStack[0];
        // In this order the readers are still ahead in the loop, so the mark is seen in the same
        // pass.
        for (std::uint16_t d : reg.dependents)
            slot(d).dirtyEpoch = epoch;
        queueAreaUpdate(reg.owner);
    }
    return true;
}

// Asks for leave to run one program, and counts it if granted. The first refusal is logged and
// sets a flag that keeps later ones quiet. The observer is called before the program runs.
bool CViewAreaContext::countEvaluation(std::uint16_t index)
{
    if (mChangeEvaluations >= mBudget) {
        if (!mBudgetExceeded) {
            mBudgetExceeded = true;
            char line[64];
            std::snprintf(line, sizeof line, "Too many evaluations (%u)", unsigned(mChangeEvaluations));
            logText(line, true);
        }
        return false;
    }
    ++mChangeEvaluations;
    ++mEvaluations;
    if (mObserver)
        mObserver(mObserverUser, index);
    return true;
}

// Executes a program that has passed checkProgram, which is why the stack accesses are not tested
// again. The result lies in mStack, which all runs share, so it must be read before the next run.
void CViewAreaContext::run(const CRegister& reg, std::int32_t& depth)
{
    float* s = mStack;
    std::int32_t top = 0; // number of values on the stack
    const CProgram& words = reg.program;
    std::uint32_t count = words.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        switch (words[i]) {
        case opConst:
            s[top++] = mConstants[words[++i]];
            break;
        case opRegister: {
            std::uint16_t k = words[++i];
            s[top++] = k == kSinkRegister ? mSinkValue : slot(k).value;
            break;
        }
        case opDiv:
            --top;
            s[top - 1] = s[top - 1] / s[top];
            break;
        case opSafeDiv: {
            top -= 2;
            float x = s[top - 1], y = s[top], z = s[top + 1];
            // For x y z this yields x / y, or z when y is practically zero: 10 2 7 gives 5, and 10
            // 0 7 gives 7.
            s[top - 1] = std::fabs(y) <= kSettle ? z : x / y;
            break;
        }
        case opHalf:
            s[top - 1] *= 0.5f;
            break;
        case opFloor:
            s[top - 1] = std::floor(s[top - 1]);
            break;
        case opMax:
            --top;
            s[top - 1] = std::fmax(s[top - 1], s[top]);
            break;
        case opMaxN: {
            std::int64_t n = maxCount(s[top - 1]);
            // Checked when the program was set; kept in range all the same.
            if (n <= 0 || n > top - 1) {
                s[top - 1] = 0.0f;
                break;
            }
            // The starting value is also a floor: if all the values are lower, the result is
            // -1e20.
            float best = -1e20f;
            for (std::int32_t j = top - 1 - std::int32_t(n); j < top - 1; ++j)
                best = std::fmax(best, s[j]);
            top -= std::int32_t(n);
            s[top - 1] = best;
            break;
        }
        case opMin:
            --top;
            s[top - 1] = std::fmin(s[top - 1], s[top]);
            break;
        case opClamp: {
            top -= 2;
            float v = s[top - 1], lo = s[top], hi = s[top + 1];
            // The upper bound is applied last and wins when the bounds cross: 5 with bounds 8 and
            // 6 gives 6.
            s[top - 1] = std::fmin(hi, std::fmax(lo, v));
            break;
        }
        case opSub:
            --top;
            s[top - 1] = s[top - 1] - s[top];
            break;
        case opMul:
            --top;
            s[top - 1] = s[top - 1] * s[top];
            break;
        case opAdd:
            --top;
            s[top - 1] = s[top - 1] + s[top];
            break;
        case opRound:
            s[top - 1] = roundHalfAwayF(s[top - 1]);
            break;
        default:
            break;
        }
    }
    depth = top;
}

// An empty program marks a plain value, which is left alone. The result is passed to setValue by
// value, so the nested runs that follow may overwrite mStack.
void CViewAreaContext::evaluate(std::uint16_t index, std::int32_t level)
{
    if (!isAllocated(index))
        return;
    const CRegister& reg = slot(index);
    if (reg.program.empty())
        return;
    if (!countEvaluation(index))
        return;
    std::int32_t depth = 0;
    run(reg, depth);
    if (depth == 1)
        setValue(index, mStack[0], level + 1);
}

// The sink has its own storage. For other indices the slot is read without a check, so the index
// must come from allocRegister.
float CViewAreaContext::value(std::uint16_t index) const
{
    return index == kSinkRegister ? mSinkValue : slot(index).value;
}

const CViewAreaContext::CProgram& CViewAreaContext::program(std::uint16_t index) const
{
    return slot(index).program;
}

const CSmallArray<std::uint16_t, 4>& CViewAreaContext::dependents(std::uint16_t index) const
{
    return slot(index).dependents;
}

CViewArea* CViewAreaContext::owner(std::uint16_t index) const
{
    return isAllocated(index) ? slot(index).owner : nullptr;
}

// Returns the index that programs store after opConst. An entry within kSettle is shared, so the
// constant in use can differ from the requested one by that much.
std::uint16_t CViewAreaContext::addConstant(double value)
{
    float f = float(value);
    std::uint32_t n = mConstants.size();
    const float* table = mConstants.data();
    for (std::uint32_t i = 0; i < n; ++i)
        if (std::fabs(table[i] - f) <= kSettle)
            return std::uint16_t(i);
    // Indices are 16-bit words, so 65536 entries are all that can be addressed.
    if (n < 65536) {
        mConstants.add(f);
        return std::uint16_t(n);
    }
    // The table is full (only hostile data gets here): the nearest entry.
    std::uint32_t best = 0;
    for (std::uint32_t i = 1; i < n; ++i)
        if (std::fabs(table[i] - f) < std::fabs(table[best] - f))
            best = i;
    return std::uint16_t(best);
}

// Each area remembers which list of each queue holds it, so that a queue
// holds an area once without searching the list; detaching a list clears
// the marks of the areas in it.
enum QueueKind { placementKind, compactSizeKind, repaintKind, areaUpdateKind };

// Creates the list on first use. The mark holds the list's address, so the test for a duplicate
// takes one comparison however long the queue is.
void CViewAreaContext::appendUnique(CAreaList*& list, CViewArea* area, int kind)
{
    if (!list)
        list = new CAreaList();
    else if (area->mQueuedIn[kind] == list)
        return;
    list->add(area);
    area->mQueuedIn[kind] = list;
}

// Hands the list over to the caller, or null if nothing was queued. With the marks cleared, an
// area can be queued again, into a new list, while the caller is still working through the old
// one.
CViewAreaContext::CAreaList* CViewAreaContext::detach(CAreaList*& list, int kind)
{
    CAreaList* taken = list;
    list = nullptr;
    if (taken)
        for (CViewArea* area : *taken)
            area->mQueuedIn[kind] = nullptr;
    return taken;
}

void CViewAreaContext::queuePlacement(CViewArea* area)
{
    // An area whose placement marker is set is not queued.
    if (!area || area->placementMarker())
        return;
    appendUnique(mPlacement, area, placementKind);
}

void CViewAreaContext::queueAreaUpdate(CViewArea* area)
{
    if (area)
        appendUnique(mAreaUpdate, area, areaUpdateKind);
}

void CViewAreaContext::queueCompactSizeUpdate(CViewArea* area)
{
    if (area)
        appendUnique(mCompactSize, area, compactSizeKind);
}

void CViewAreaContext::queueRepaint(CViewArea* area)
{
    if (area)
        appendUnique(mRepaint, area, repaintKind);
}

CViewAreaContext::CAreaList* CViewAreaContext::detachPlacementQueue()
{
    return detach(mPlacement, placementKind);
}
CViewAreaContext::CAreaList* CViewAreaContext::detachCompactSizeQueue()
{
    return detach(mCompactSize, compactSizeKind);
}
CViewAreaContext::CAreaList* CViewAreaContext::detachRepaintQueue()
{
    return detach(mRepaint, repaintKind);
}
CViewAreaContext::CAreaList* CViewAreaContext::detachAreaUpdateQueue()
{
    return detach(mAreaUpdate, areaUpdateKind);
}

// Takes the area out of the attached queues, so that they keep no pointer to it. Lists already
// detached are not searched. Unlike the queue methods, this needs a non-null area, whose marks it
// clears.
void CViewAreaContext::forget(CViewArea* area)
{
    removeFirst(mPlacement, area);
    removeFirst(mCompactSize, area);
    removeFirst(mRepaint, area);
    removeFirst(mAreaUpdate, area);
    for (CAreaList*& mark : area->mQueuedIn)
        mark = nullptr;
}

} // namespace nrv
