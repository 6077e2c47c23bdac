// View-area geometry driven by arbitrary bytes: random programs assigned to
// random registers, random setter sequences (values including NaN, infinity
// and huge numbers), areas created and destroyed leaf first, scale changes,
// measuring requests, failing reports and flushes, on a small tree. Any
// outcome but a clean error or a laid-out tree is a failure; ASan sees stack
// or register accesses out of bounds, the timeout a hang.
#include "Core/CDebugLog.h"
#include "UI/ViewArea/CViewArea.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

using nrv::CViewArea;
using Reg = CViewArea::Reg;

// Turns the input into at most 400 operations on a small tree of view areas, then requires one
// last flush to succeed and leave both queues empty. Bytes hands out the input, Tree owns the
// areas and their handlers, and step() picks an area and an operation and reads the operands it
// needs. An area and its handler share one index in two vectors, so both must be added and removed
// together. Errors during the steps are accepted and dropped; only the final flush is judged.
class Silent : public nrv::CLogSink {
public:
    void receive(const char*) override {}
};

class Handler : public nrv::CViewAreaUpdateHandler {
public:
    nrv::CError* handleViewAreaUpdate(const nrv::CRealRect& total, const nrv::CRealRect& clip) override
    {
        // Once step() sets this, the area's reports keep failing until another step clears it or
        // the end of the run does.
        if (fail)
            return nrv::addError(nullptr, "fuzz", 1, nrv::sharedEmptyString(), "report");
        return nrv::CViewAreaUpdateHandler::handleViewAreaUpdate(total, clip);
    }
    nrv::CError* updateCompactSize() override
    {
        // A measure of 0 answers nothing, while NaN compares unequal to 0 and so is passed on. The
        // area pointer is null until add() has finished constructing the area.
        if (area && measure != 0)
            area->setCompactWidth(measure);
        return nullptr;
    }
    CViewArea* area = nullptr;
    double measure = 0;
    bool fail = false;
};

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    bool more() const { return mAt < mSize; }
    // Past the end this gives 0 without moving, so a step cut short by the end of the input still
    // completes with zero operands.
    std::uint8_t byte() { return mAt < mSize ? mData[mAt++] : 0; }
    std::uint16_t word() { return std::uint16_t(byte() | (byte() << 8)); }
    // Values 4 to 15 of the selector read two more bytes and give -2048 to 2047.9375 in steps of
    // 1/16: the word 0xFFF8 is -8 as a signed number and becomes -0.5. After the end of the input
    // the selector is 0, so the result is NaN.
    double value()
    {
        switch (byte() % 16) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return std::numeric_limits<double>::infinity();
        case 2:
            return -1e30;
        case 3:
            return 1e-20;
        default:
            return (double(std::int16_t(word())) / 16.0);
        }
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

struct Tree {
    static constexpr std::size_t kMaxAreas = 24;

    Tree()
    {
        add(nullptr, false);
        root()->context()->setEvaluationBudget(20000);
    }
    // A child is appended after its parent and erasing keeps the order, so the last area is a leaf
    // and each pass removes one area.
    ~Tree()
    {
        // Leaves first, the root last.
        while (areas.size() > 1)
            removeAt(leafIndex(areas.size() - 1));
        // Areas go before handlers, because each area was given a raw pointer to its handler.
        areas.clear();
        handlers.clear();
    }
    CViewArea* root() { return areas[0].get(); }
    void add(CViewArea* parent, bool scrollable)
    {
        // The handler comes first because the area's constructor takes its address. Both are held
        // by unique_ptr, so these raw pointers stay valid when the vectors grow.
        handlers.push_back(std::make_unique<Handler>());
        areas.push_back(std::make_unique<CViewArea>(handlers.back().get(), parent, scrollable));
        handlers.back()->area = areas.back().get();
        nrv::discardError(areas.back()->takeConstructionError());
    }
    /// The index of an area without children, starting the search at i.
    std::size_t leafIndex(std::size_t i)
    {
        while (areas[i]->childCount() > 0)
            i = index(areas[i]->child(0));
        return i;
    }
    std::size_t index(const CViewArea* a)
    {
        for (std::size_t i = 0; i < areas.size(); ++i)
            if (areas[i].get() == a)
                return i;
        // An area that is not found gives the root's index, which removeAt() refuses.
        return 0;
    }
    void removeAt(std::size_t i)
    {
        // The root stays until the destructor, since root() relies on areas[0]. For other indexes
        // the caller must pass a leaf.
        if (i == 0)
            return;
        CViewArea* gone = areas[i].get();
        // Match targets are plain pointers, so each area aimed at the one going away is cleared
        // first; otherwise it would keep a dangling pointer.
        for (auto& a : areas)
            if (a->matchTarget() == gone)
                a->setMatchTarget(nullptr);
        areas.erase(areas.begin() + std::ptrdiff_t(i));
        handlers.erase(handlers.begin() + std::ptrdiff_t(i));
    }
    std::vector<std::unique_ptr<Handler>> handlers;
    std::vector<std::unique_ptr<CViewArea>> areas;
};

void randomProgram(Bytes& in, Tree& tree, CViewArea* area)
{
    nrv::CViewAreaContext& c = *area->context();
    std::uint16_t words[48];
    // At most 47, so the writes below stay inside the 48 words.
    std::uint32_t count = in.byte() % 48;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t b = in.byte();
        // The byte picks the kind of word: below 200 a number from 0 to 14 (17 gives 2), 200 to
        // 229 a register, 230 to 244 a new constant, and from 245 a raw 16-bit word that may mean
        // nothing valid.
        if (b < 200) {
            words[i] = std::uint16_t(b % 15);
        } else if (b < 230) {
            // A register of some area of the tree.
            CViewArea* other = tree.areas[in.byte() % tree.areas.size()].get();
            words[i] = other->reg(Reg(in.byte() % other->registerCount()));
        } else if (b < 245) {
            words[i] = c.addConstant(in.value());
        } else {
            words[i] = in.word();
        }
    }
    // A refused program is a valid outcome, so the error is dropped.
    nrv::discardError(c.setProgram(area->reg(Reg(in.byte() % area->registerCount())), words, count));
}

void step(Bytes& in, Tree& tree)
{
    CViewArea* a = tree.areas[in.byte() % tree.areas.size()].get();
    std::uint8_t op = in.byte();
    // Remainders 0 to 14 have their own case; the other 25 of 40 go to the setters in the default
    // branch.
    switch (op % 40) {
    case 0:
        randomProgram(in, tree, a);
        break;
    case 1:
        if (tree.areas.size() < Tree::kMaxAreas)
            tree.add(a, in.byte() & 1);
        break;
    case 2:
        // Removes a leaf at or below the chosen area. If the root is alone, nothing happens.
        tree.removeAt(tree.leafIndex(tree.index(a)));
        break;
    case 3:
        nrv::discardError(a->flushPendingUpdates());
        break;
    case 4:
        tree.root()->setScale(in.value(), in.value());
        break;
    case 5:
        a->setPlacement(std::int32_t(in.byte() % 14));
        break;
    case 6:
        a->setVisible(in.byte() & 1);
        break;
    case 7:
        a->setAlignmentH(std::int8_t(int(in.byte() % 3) - 1));
        a->setAlignmentV(std::int8_t(int(in.byte() % 3) - 1));
        break;
    case 8:
        a->setInlineAlignmentH(std::int8_t(int(in.byte() % 3) - 1));
        a->setInlineAlignmentV(std::int8_t(int(in.byte() % 3) - 1));
        break;
    case 9:
        a->setInlineVertical(in.byte() & 1);
        break;
    case 10:
        a->setNewInlineRow(in.byte() & 1);
        break;
    case 11:
        // The target can be the area itself, its parent or its child, so self-references and
        // cycles are tried too.
        a->setMatchTarget(tree.areas[in.byte() % tree.areas.size()].get());
        break;
    case 12:
        a->context()->queueCompactSizeUpdate(a);
        tree.handlers[tree.index(a)]->measure = in.value();
        break;
    case 13:
        tree.handlers[tree.index(a)]->fail = in.byte() & 1;
        break;
    case 14:
        a->setUnclipLevel(std::int32_t(in.byte() % 6) - 2);
        break;
    default: {
        // One of the value and program setters.
        using Setter = void (CViewArea::*)(double);
        using Plain = void (CViewArea::*)();
        static const Setter kValues[] = {
            &CViewArea::setCompactWidth,   &CViewArea::setCompactHeight,  &CViewArea::setInnerBorderBottom,
            &CViewArea::setInnerBorderLeft, &CViewArea::setInnerBorderRight, &CViewArea::setInnerBorderTop,
            &CViewArea::setOuterBorderBottom, &CViewArea::setOuterBorderLeft, &CViewArea::setOuterBorderRight,
            &CViewArea::setOuterBorderTop, &CViewArea::setMaxWidth,       &CViewArea::setMaxHeight,
            &CViewArea::setMinWidth,       &CViewArea::setMinHeight,      &CViewArea::setScrollerWidth,
            &CViewArea::setScrollerHeight, &CViewArea::setMaxWidthRatio,  &CViewArea::setMaxHeightRatio,
            &CViewArea::setMinWidthRatio,  &CViewArea::setMinHeightRatio, &CViewArea::setWidthFixed,
            &CViewArea::setHeightFixed,    &CViewArea::setWidthRatio,     &CViewArea::setHeightRatio,
            &CViewArea::setOffsetX,        &CViewArea::setOffsetY,        &CViewArea::setMinRatioX,
            &CViewArea::setMinRatioY,      &CViewArea::setRatioX,         &CViewArea::setRatioY,
            &CViewArea::setSpreadBottom,   &CViewArea::setSpreadLeft,     &CViewArea::setSpreadRight,
            &CViewArea::setSpreadTop,
        };
        static const Plain kPlain[] = {
            &CViewArea::setMinWidthBalanced, &CViewArea::setMinHeightBalanced, &CViewArea::setMinWidthCompact,
            &CViewArea::setMinHeightCompact, &CViewArea::setWidthBalanced,     &CViewArea::setHeightBalanced,
            &CViewArea::setWidthCompact,     &CViewArea::setHeightCompact,     &CViewArea::setWidthFullCompact,
            &CViewArea::setHeightFullCompact, &CViewArea::setWidthFullSimple,  &CViewArea::setHeightFullSimple,
        };
        // The low bit picks the table and the other bits the entry: 5 calls setMinWidthCompact, 4
        // calls setInnerBorderBottom with a value read next.
        std::uint8_t pick = in.byte();
        if (pick & 1)
            (a->*kPlain[(pick >> 1) % (sizeof kPlain / sizeof kPlain[0])])();
        else
            (a->*kValues[(pick >> 1) % (sizeof kValues / sizeof kValues[0])])(in.value());
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, because the log keeps using the sink's address after this call returns.
    static Silent silent;
    nrv::setLogSink(&silent);
    Bytes in(data, size);
    Tree tree;
    int steps = 0;
    while (in.more() && steps++ < 400)
        step(in, tree);
    // A handler still set to fail could make the last flush fail for a good reason, so the flags
    // are cleared first.
    for (auto& h : tree.handlers)
        h->fail = false;
    nrv::CError* error = tree.root()->flushPendingUpdates();
    const nrv::CViewAreaContext& c = *tree.root()->context();
    // A queue that does not exist counts as empty.
    bool workLeft = (c.placementQueue() && !c.placementQueue()->empty()) ||
                    (c.compactSizeQueue() && !c.compactSizeQueue()->empty());
    if (error || workLeft)
        __builtin_trap(); // a flush without failing views leaves no placement or measuring work
    return 0;
}
