#pragma once
// The expression context of one window's view areas: registers of 32-bit
// floats in blocks of 512, each optionally computed by a postfix program over
// constants and other registers, a constant table shared within 1e-4, and the
// four queues the layout pass drains (placement, compact size, repaint, area
// update).
//
// When a register's value changes by more than 1e-4 every register whose
// program reads it is evaluated again at once (at most 200 levels deep) and
// the register's owner area goes onto the area-update queue. A register read
// by many programs (`scale` above all) propagates in dependency order
// instead: every register it reaches is evaluated at most once, after all of
// its changed inputs, which gives the same values without re-running a
// subtree for every input on the way (cycles keep the level-by-level
// propagation, so the 200-level cap still applies to them). So does a chain
// that reaches level 64, so that long acyclic chains are not cut at 200.
// One change runs
// at most evaluationBudget() programs: registers that read each other through
// several paths would otherwise branch at every level before the depth cap.
//
// Constant lookup and evaluation have one generic form: in the 1000-view
// relayout benchmark the table holds a few dozen entries and the time goes
// to running programs and walking readers, where eight-wide compares of an
// AVX2 form would not pay.
//
// No locks and no atomics: all geometry work of one window (setters, flush,
// layout pass) runs on one thread at a time.
#include "Core/CError.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CViewArea;

class CViewAreaContext : public CCheckedObject {
public:
    /// A postfix program: 16-bit words, 12 inline.
    using CProgram = CSmallArray<std::uint16_t, 12>;
    /// A queue list of areas (each area at most once).
    using CAreaList = CSmallArray<CViewArea*, 4>;

    /// Opcodes; 0 and 13 take one operand word, every other word is one
    /// instruction and words that are none of these do nothing.
    enum Op : std::uint16_t {
        opConst = 0,    ///< push constant k
        opDiv = 1,      ///< a b → a / b
        opSafeDiv = 2,  ///< x y z → z when |y| ≤ 1e-4, else x / y
        opHalf = 3,     ///< t → t × 0.5
        opFloor = 4,    ///< t → floor(t)
        opMax = 5,      ///< a b → max(a, b)
        opMaxN = 6,     ///< x1 … xn n → max(−1e20, x1 … xn); n = 0 replaces the top by 0
        opMin = 7,      ///< a b → min(a, b)
        opClamp = 8,    ///< v lo hi → min(hi, max(lo, v))
        opSub = 9,      ///< a b → a − b
        opMul = 10,     ///< a b → a × b
        opAdd = 11,     ///< a b → a + b
        opRound = 12,   ///< t → t rounded half away from zero
        opRegister = 13 ///< push register k
    };

    static constexpr std::uint32_t kBlockSize = 512;
    static constexpr std::uint32_t kMaxBlocks = 128;
    static constexpr std::uint32_t kStackSize = 256;
    static constexpr std::int32_t kMaxLevel = 200;
    /// The level at which a chain of changes goes on in dependency order.
    static constexpr std::int32_t kOrderedLevel = 64;
    /// Values within this distance count as equal (the float closest to 1e-4).
    static constexpr float kSettle = 1e-4f;
    /// What allocRegister hands out when the context is full: it reads 0, and
    /// programs and values assigned to it are dropped. Never a real register.
    static constexpr std::uint16_t kSinkRegister = 0xFFFF;

    CViewAreaContext();
    CViewAreaContext(const CViewAreaContext&) = delete;
    CViewAreaContext& operator=(const CViewAreaContext&) = delete;
    /// Frees the blocks (last first), the four queues, the constant table.
    ~CViewAreaContext();

    // ---- registers -------------------------------------------------------

    /// A new register owned by owner with value 0, no program, no dependents;
    /// its value address stays valid until it is freed. Past 65535 registers
    /// an error and the sink register (index kSinkRegister) are returned.
    CError* allocRegister(CViewArea* owner, std::uint16_t& index, float*& value);
    /// Every dependent loses its program and becomes 0 (no propagation, no
    /// queueing); the register's own reads are unlinked, its storage freed and
    /// its slot pushed on the free list.
    void freeRegister(std::uint16_t index);
    /// Assigns a program: an identical one changes nothing; otherwise the old
    /// reads are unlinked, the words copied, the new reads linked and the
    /// register evaluated at level 0. A program that would underflow or
    /// overflow the stack, give opcode 6 a count that is no constant or out of
    /// range, or name an unknown constant or register is refused with an error
    /// and nothing changes.
    CError* setProgram(std::uint16_t index, const std::uint16_t* words, std::uint32_t count);
    CError* setProgram(std::uint16_t index, const CProgram& program)
    {
        return setProgram(index, program.data(), program.size());
    }
    /// Drops the program (reads unlinked) and keeps the value.
    void clearProgram(std::uint16_t index);
    /// Drops the program (reads unlinked) and assigns the value at level 0.
    void setConstant(std::uint16_t index, float value);
    /// Stores a change of more than 1e-4, evaluates every dependent at the
    /// same level in list order and queues the owner for an area update.
    /// Above level 200 only the line "Too many recursions (level %i)" is
    /// written to the debug log.
    void setValue(std::uint16_t index, float value, std::int32_t level);
    /// Runs the program; exactly one value left is set at level + 1.
    void evaluate(std::uint16_t index, std::int32_t level);
    /// Adds (unlink false, once) or removes (unlink true, first occurrence)
    /// the register in the dependents of every register its program reads.
    void linkReads(std::uint16_t index, bool unlink);
    /// The refusal test of setProgram, on its own (null: the program is fine).
    CError* checkProgram(const std::uint16_t* words, std::uint32_t count) const;

    // The names the window framework's own description uses for the same
    // operations.
    CError* setRegisterProgram(std::uint16_t index, const std::uint16_t* words, std::uint32_t count)
    {
        return setProgram(index, words, count);
    }
    void setRegisterValue(std::uint16_t index, float value) { setConstant(index, value); }
    void assignValue(std::uint16_t index, float value, std::int32_t level) { setValue(index, value, level); }
    void evaluateRegister(std::uint16_t index, std::int32_t level) { evaluate(index, level); }
    void linkDependencies(std::uint16_t index, bool remove) { linkReads(index, remove); }

    float value(std::uint16_t index) const;
    const CProgram& program(std::uint16_t index) const;
    const CSmallArray<std::uint16_t, 4>& dependents(std::uint16_t index) const;
    CViewArea* owner(std::uint16_t index) const;
    bool isAllocated(std::uint16_t index) const
    {
        return index != kSinkRegister && std::int32_t(index) < mCapacity && slot(index).used;
    }
    /// The value of the sink register: always 0.
    float* sinkValue() { return &mSinkValue; }

    std::int32_t registerCapacity() const { return mCapacity; }
    std::int32_t blockCount() const { return mBlockCount; }
    std::int32_t freeHead() const { return mFreeHead; }
    /// Number of program runs so far (tests and benchmarks count work with it).
    std::uint64_t evaluationCount() const { return mEvaluations; }
    /// Programs one change may run before propagation is cut with the debug
    /// line "Too many evaluations (%u)" (4 000 000 unless set).
    std::uint32_t evaluationBudget() const { return mBudget; }
    void setEvaluationBudget(std::uint32_t budget) { mBudget = budget; }
    /// Readers from which a level-0 change propagates in dependency order
    /// (32 unless set; a larger number than any register has keeps every
    /// change level by level, which tests compare against).
    std::uint32_t orderedFanOut() const { return mOrderedFanOut; }
    void setOrderedFanOut(std::uint32_t readers) { mOrderedFanOut = readers; }
    /// Calls observer(user, index) for every program run (null: none); for
    /// tests that check which registers a change reaches.
    using CEvaluationObserver = void (*)(void* user, std::uint16_t index);
    void setEvaluationObserver(CEvaluationObserver observer, void* user)
    {
        mObserver = observer;
        mObserverUser = user;
    }

    // ---- constants -------------------------------------------------------

    /// Index of the first entry within 1e-4 of value (as a float), else of a
    /// new entry. A full table (65536 entries) gives the nearest entry.
    std::uint16_t addConstant(double value);
    std::uint32_t constantCount() const { return mConstants.size(); }
    float constant(std::uint32_t index) const { return mConstants[index]; }

    // ---- queues ----------------------------------------------------------

    /// Appends the area unless the queue has it; does nothing while the
    /// area's placement-queue marker is set (a running pass still holds it).
    void queuePlacement(CViewArea* area);
    void queueAreaUpdate(CViewArea* area);
    void queueCompactSizeUpdate(CViewArea* area);
    void queueRepaint(CViewArea* area);

    /// The queue lists (null until first used).
    CAreaList* placementQueue() const { return mPlacement; }
    CAreaList* compactSizeQueue() const { return mCompactSize; }
    CAreaList* repaintQueue() const { return mRepaint; }
    CAreaList* areaUpdateQueue() const { return mAreaUpdate; }
    /// Takes a queue list away from the context (the caller owns and deletes
    /// it; later requests start a new list).
    CAreaList* detachPlacementQueue();
    CAreaList* detachCompactSizeQueue();
    CAreaList* detachRepaintQueue();
    CAreaList* detachAreaUpdateQueue();
    /// Removes the area from the four queues.
    void forget(CViewArea* area);

private:
    struct CRegister {
        CProgram program;
        CViewArea* owner = nullptr;
        std::int32_t nextFree = -1;
        float value = 0.0f;
        CSmallArray<std::uint16_t, 4> dependents;
        bool used = false;
        std::uint8_t visitState = 0;
        std::uint32_t visitEpoch = 0;
        std::uint32_t dirtyEpoch = 0;
    };
    struct CVisit {
        std::uint16_t index;
        std::uint32_t next;
    };

    struct CBlock : CCheckedObject {
        CRegister slots[kBlockSize];
    };

    CRegister& slot(std::uint16_t index) { return mBlocks[index / kBlockSize]->slots[index % kBlockSize]; }
    const CRegister& slot(std::uint16_t index) const { return mBlocks[index / kBlockSize]->slots[index % kBlockSize]; }
    bool addBlock();
    void appendUnique(CAreaList*& list, CViewArea* area, int kind);
    CAreaList* detach(CAreaList*& list, int kind);
    void beginChange()
    {
        mChangeEvaluations = 0;
        mBudgetExceeded = false;
    }
    void run(const CRegister& reg, std::int32_t& depth);
    bool countEvaluation(std::uint16_t index);
    /// Evaluates everything the stored change of index reaches once, in
    /// dependency order; false (nothing evaluated) when a cycle is reached.
    bool propagateInOrder(std::uint16_t index);

    CSmallArray<float, 7> mConstants;
    std::int32_t mFreeHead = -1;
    CAreaList* mPlacement = nullptr;
    CAreaList* mCompactSize = nullptr;
    CAreaList* mRepaint = nullptr;
    float mStack[kStackSize];
    CAreaList* mAreaUpdate = nullptr;
    std::int32_t mCapacity = 0;
    std::int32_t mBlockCount = 0;
    CBlock* mBlocks[kMaxBlocks] = {};
    float mSinkValue = 0.0f;
    std::uint64_t mEvaluations = 0;
    std::uint32_t mBudget = 4000000;
    std::uint32_t mChangeEvaluations = 0;
    bool mBudgetExceeded = false;
    CEvaluationObserver mObserver = nullptr;
    std::uint32_t mEpoch = 0;
    std::uint32_t mOrderedFanOut = 32;
    CSmallArray<std::uint16_t, 1> mOrder;
    CSmallArray<CVisit, 1> mVisits;
    void* mObserverUser = nullptr;
};

} // namespace nrv
