// The register context on its own: opcodes, refused programs, propagation,
// the settle distance, the recursion cap, the constant table, allocation.
#include "ViewAreaTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using nrv::CViewAreaContext;
using Op = CViewAreaContext::Op;
using nrvtest::LogCapture;

/// One program item: a constant, a register of the test or a bare word.
struct Item {
    // All three kinds travel in the same double. Register numbers and 16-bit words are exact in a
    // double, so the casts in words() get them back unchanged.
    enum Kind { constant, reg, word } kind;
    double value;
};
Item K(double v)
{
    return {Item::constant, v};
}
// The number is a position in the fixture's regs, not an index of the context; words() maps one to
// the other.
Item R(int i)
{
    return {Item::reg, double(i)};
}
// A bare word goes into the program as it is, so it can be an opcode or a code the context does
// not know.
Item W(int code)
{
    return {Item::word, double(code)};
}

class ContextTest : public ::testing::Test {
protected:
    // Four registers are ready for every test. Their value pointers are kept and read after later
    // changes, so results are seen without asking the context again.
    ContextTest()
    {
        for (int i = 0; i < 4; ++i) {
            std::uint16_t index;
            float* value;
            // ASSERT_ macros return from the enclosing function and cannot be used in a
            // constructor, so a failure here is only recorded.
            EXPECT_EQ(ctx.allocRegister(nullptr, index, value), nullptr);
            regs.push_back(index);
            values.push_back(value);
        }
    }
    // A constant or a register takes two words, a bare word takes one. {K(1), W(opAdd)} becomes
    // opConst, index, opAdd, which puts the add at word 2; the error texts count positions this
    // way. Building the words also adds the constants to the context's table, even when the
    // program is refused afterwards.
    std::vector<std::uint16_t> words(const std::vector<Item>& items)
    {
        std::vector<std::uint16_t> out;
        for (const Item& it : items) {
            if (it.kind == Item::constant) {
                out.push_back(Op::opConst);
                out.push_back(ctx.addConstant(it.value));
            } else if (it.kind == Item::reg) {
                out.push_back(Op::opRegister);
                out.push_back(regs[std::size_t(it.value)]);
            } else {
                out.push_back(std::uint16_t(it.value));
            }
        }
        return out;
    }
    // Returns null when the program is accepted, otherwise the error. r is a position in regs.
    nrv::CError* set(int r, const std::vector<Item>& items)
    {
        std::vector<std::uint16_t> w = words(items);
        return ctx.setProgram(regs[std::size_t(r)], w.data(), std::uint32_t(w.size()));
    }
    CViewAreaContext ctx;
    std::vector<std::uint16_t> regs;
    std::vector<float*> values;
};

struct OpCase {
    const char* name;
    std::vector<Item> program;
    double expected; // NaN: the register keeps its value
};

// The two "keep" programs end with a number of values other than one: an empty program with none,
// K(1), K(2) with two. Such programs are accepted without error but leave the register as it was.
TEST_F(ContextTest, EveryOpcodeGivesItsValue)
{
    const double keep = std::numeric_limits<double>::quiet_NaN();
    const OpCase cases[] = {
        {"push constant", {K(2.5)}, 2.5},
        {"0 k 0 j 11", {K(2), K(3), W(Op::opAdd)}, 5},
        {"divide", {K(7), K(2), W(Op::opDiv)}, 3.5},
        {"safe divide, y within 1e-4", {K(6), K(0.00005), K(9), W(Op::opSafeDiv)}, 9},
        {"safe divide, y = 2", {K(6), K(2), K(9), W(Op::opSafeDiv)}, 3},
        {"half", {K(5), W(Op::opHalf)}, 2.5},
        {"floor", {K(-1.5), W(Op::opFloor)}, -2},
        {"max", {K(3), K(-4), W(Op::opMax)}, 3},
        {"max of 3, 7, 5 by count 3", {K(3), K(7), K(5), K(3), W(Op::opMaxN)}, 7},
        {"max of n, count 0 leaves the values", {K(3), K(0), W(Op::opMaxN)}, keep},
        {"max of n, count 0 alone", {K(0), W(Op::opMaxN)}, 0},
        {"max of n floors at -1e20", {K(-3e20), K(1), W(Op::opMaxN)}, -1e20},
        {"min", {K(3), K(-4), W(Op::opMin)}, -4},
        {"clamp above", {K(5), K(1), K(4), W(Op::opClamp)}, 4},
        {"clamp, lo above hi: hi wins", {K(5), K(6), K(4), W(Op::opClamp)}, 4},
        {"clamp below", {K(-1), K(1), K(4), W(Op::opClamp)}, 1},
        {"subtract", {K(3), K(5), W(Op::opSub)}, -2},
        {"multiply", {K(3), K(5), W(Op::opMul)}, 15},
        {"round 2.5", {K(2.5), W(Op::opRound)}, 3},
        {"round -2.5", {K(-2.5), W(Op::opRound)}, -3},
        {"round -0.4", {K(-0.4), W(Op::opRound)}, 0},
        {"push register", {R(1)}, 42},
        {"unknown words do nothing", {W(99), K(4), W(14), W(65535)}, 4},
        {"two values left", {K(1), K(2)}, keep},
        {"empty program", {}, keep},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.setConstant(regs[1], 42.0f);
        // A value that none of the cases produces, written before each program, so that a register
        // that keeps its value can be told from one that was given a result.
        ctx.setConstant(regs[0], -77.0f);
        EXPECT_EQ(set(0, c.program), nullptr);
        // NaN compares unequal even to itself, so the marker has to be tested with isnan.
        if (std::isnan(c.expected))
            EXPECT_FLOAT_EQ(*values[0], -77.0f);
        else
            EXPECT_FLOAT_EQ(*values[0], float(c.expected));
    }
}

struct RefusalCase {
    const char* name;
    std::vector<Item> program;
};

// A refused program must leave no trace: the register keeps its value, holds no program, and
// nothing is evaluated.
TEST_F(ContextTest, ProgramsThatLeaveTheStackAreRefused)
{
    const RefusalCase cases[] = {
        {"binary on one value", {K(1), W(Op::opAdd)}},
        {"binary on none", {W(Op::opMul)}},
        {"ternary on two", {K(1), K(2), W(Op::opClamp)}},
        {"safe divide on two", {K(1), K(2), W(Op::opSafeDiv)}},
        {"unary on none", {W(Op::opRound)}},
        {"count above the values", {K(1), K(2), W(Op::opMaxN)}},
        {"negative count", {K(1), K(-1), W(Op::opMaxN)}},
        {"count read from a register", {K(1), R(1), W(Op::opMaxN)}},
        {"count computed", {K(1), K(0.5), K(2), W(Op::opMul), W(Op::opMaxN)}},
        {"operand missing", {K(1), W(Op::opRegister)}},
    };
    // With this register at 1, "count read from a register" would have a fitting count at run
    // time, as would "count computed" with 0.5 × 2 = 1. Both are still refused, because the count
    // has to be a constant pushed right before opMaxN.
    ctx.setConstant(regs[1], 1.0f);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.setConstant(regs[0], 5.0f);
        // Read after the register is reset, so that only the refused program can move the count.
        std::uint64_t before = ctx.evaluationCount();
        nrv::CError* error = set(0, c.program);
        ASSERT_NE(error, nullptr);
        std::string text = nrvtest::message(error);
        EXPECT_TRUE(text.rfind("Program", 0) == 0 || text.rfind("Invalid", 0) == 0) << text;
        EXPECT_FLOAT_EQ(*values[0], 5.0f);
        EXPECT_TRUE(ctx.program(regs[0]).empty());
        EXPECT_EQ(ctx.evaluationCount(), before);
    }
}

// Positions are counted in words, not items: two constants fill words 0 to 3, so opMaxN in the
// second program is word 4. A bad operand is reported at the word of its opcode, 0, not at its own
// word 1.
TEST_F(ContextTest, RefusalsNameTheirCause)
{
    EXPECT_EQ(nrvtest::message(set(0, {K(1), W(Op::opAdd)})), "Program stack underflow at word 2.");
    EXPECT_EQ(nrvtest::message(set(0, {K(1), K(5), W(Op::opMaxN)})), "Invalid maximum count at word 4.");
    std::uint16_t bad[] = {Op::opConst, 999};
    EXPECT_EQ(nrvtest::message(ctx.setProgram(regs[0], bad, 2)), "Invalid constant index at word 0.");
    // The four registers of the fixture take a single block of 512, so index 4000 lies past the
    // capacity.
    std::uint16_t unknown[] = {Op::opRegister, 4000};
    EXPECT_EQ(nrvtest::message(ctx.setProgram(regs[0], unknown, 2)), "Invalid register index at word 0.");
}

TEST_F(ContextTest, DeepStacksAreRefusedPastTheirRoom)
{
    // Each push takes two words, so after kStackSize = 256 pushes the 257th starts at word 512,
    // the position in the error.
    std::vector<Item> fits(CViewAreaContext::kStackSize, K(1));
    fits.push_back(K(double(CViewAreaContext::kStackSize)));
    EXPECT_EQ(nrvtest::message(set(0, fits)), "Program stack overflow at word 512.") << "257 values do not fit";
    fits.pop_back();
    fits.pop_back();
    // Now 255 ones and their count fill all 256 places exactly. The program is accepted, and the
    // maximum of the ones is 1.
    fits.push_back(K(255));
    fits.push_back(W(Op::opMaxN));
    EXPECT_EQ(set(0, fits), nullptr);
    EXPECT_FLOAT_EQ(*values[0], 1.0f);
}

TEST_F(ContextTest, ChangesPropagateToDependentsAndSettle)
{
    // Register 1 is register 0 × 2 and register 2 is register 1 + 1, so writing 10 gives 20 and
    // then 21 through two levels.
    ASSERT_EQ(set(1, {R(0), K(2), W(Op::opMul)}), nullptr);
    ASSERT_EQ(set(2, {R(1), K(1), W(Op::opAdd)}), nullptr);
    ctx.setConstant(regs[0], 10.0f);
    EXPECT_FLOAT_EQ(*values[1], 20.0f);
    EXPECT_FLOAT_EQ(*values[2], 21.0f);

    std::uint64_t before = ctx.evaluationCount();
    // The step of 0.00005 is below the settle distance, so the new value is not even stored and
    // register 0 stays at 10.
    ctx.setConstant(regs[0], 10.00005f);
    EXPECT_EQ(ctx.evaluationCount(), before) << "a change within 1e-4 costs nothing";
    EXPECT_FLOAT_EQ(*values[0], 10.0f);

    ASSERT_EQ(set(1, {R(0), K(2), W(Op::opMul)}), nullptr);
    EXPECT_EQ(ctx.evaluationCount(), before) << "an identical program costs nothing";
    EXPECT_EQ(ctx.dependents(regs[0]).size(), 1u);
}

// The program reads register 0 twice, yet the reader is listed once. Passing true to linkReads
// removes the links and false adds them; adding them twice still leaves one entry.
TEST_F(ContextTest, DependentsLinkOnceAndUnlinkFirstOccurrence)
{
    ASSERT_EQ(set(1, {R(0), R(0), W(Op::opAdd)}), nullptr);
    ASSERT_EQ(ctx.dependents(regs[0]).size(), 1u);
    ctx.linkReads(regs[1], true);
    EXPECT_EQ(ctx.dependents(regs[0]).size(), 0u);
    ctx.linkReads(regs[1], false);
    ctx.linkReads(regs[1], false);
    EXPECT_EQ(ctx.dependents(regs[0]).size(), 1u);
    EXPECT_EQ(ctx.program(regs[1]).size(), 5u) << "linking leaves the program alone";
}

// Each evaluation raises the other register by 1, far more than the settle distance, so the pair
// would never settle by itself. Closing the cycle is no error for setProgram: the cap ends the run
// and logs one line.
TEST_F(ContextTest, MutualReadersStopAtTheRecursionCap)
{
    LogCapture log;
    ASSERT_EQ(set(1, {R(0), K(1), W(Op::opAdd)}), nullptr);
    ASSERT_EQ(set(0, {R(1), K(1), W(Op::opAdd)}), nullptr);
    std::size_t caps = 0;
    for (const std::string& line : log.lines)
        if (line == "Too many recursions (level 201)")
            ++caps;
    EXPECT_EQ(caps, 1u);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Register 0 starts at 0, so the readers hold 1, 2 and 3. With a budget of 2 the write of 10
// reaches the first two, giving 11 and 12, and the third still holds 0 + 3. The write itself is
// not counted as an evaluation.
TEST_F(ContextTest, OneChangeRunsAtMostTheEvaluationBudget)
{
    LogCapture log;
    for (int r = 1; r <= 3; ++r)
        ASSERT_EQ(set(r, {R(0), K(r), W(Op::opAdd)}), nullptr);
    ctx.setEvaluationBudget(2);
    std::uint64_t before = ctx.evaluationCount();
    ctx.setConstant(regs[0], 10.0f);
    EXPECT_EQ(ctx.evaluationCount() - before, 2u);
    EXPECT_FLOAT_EQ(*values[1], 11.0f);
    EXPECT_FLOAT_EQ(*values[2], 12.0f);
    EXPECT_FLOAT_EQ(*values[3], 3.0f) << "cut: keeps its value";
    const std::vector<std::string> expected = {"Too many evaluations (2)"};
    EXPECT_EQ(log.lines, expected);
    // The next change has a budget of its own.
    before = ctx.evaluationCount();
    ctx.setConstant(regs[0], 20.0f);
    EXPECT_EQ(ctx.evaluationCount() - before, 2u);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(ContextTest, ConstantsShareEntriesWithin1e4)
{
    // The first two differ by 0.00003 and share an entry, the third is 0.00029 away and gets its
    // own. The float comparison below is tight enough near 10 to tell 10.00001 from 10.00004.
    std::uint16_t a = ctx.addConstant(10.00001);
    std::uint16_t b = ctx.addConstant(10.00004);
    std::uint16_t c = ctx.addConstant(10.0003);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_FLOAT_EQ(ctx.constant(a), 10.00001f) << "an entry never changes";
    EXPECT_EQ(ctx.addConstant(10.0003), c);
}

// A reader of a freed register loses its whole program and falls to 0, instead of going on with
// its remaining input. The freed index becomes the head of the free list, so the next allocation
// returns it, with its value back at 0.
TEST_F(ContextTest, FreeingARegisterCutsItsReaders)
{
    ctx.setConstant(regs[0], 3.0f);
    ASSERT_EQ(set(1, {R(0), R(2), W(Op::opAdd)}), nullptr);
    ctx.setConstant(regs[2], 1.0f);
    EXPECT_FLOAT_EQ(*values[1], 4.0f);
    ctx.freeRegister(regs[0]);
    EXPECT_FLOAT_EQ(*values[1], 0.0f);
    EXPECT_TRUE(ctx.program(regs[1]).empty());
    EXPECT_EQ(ctx.dependents(regs[2]).size(), 0u) << "the cut reader no longer listens to its other reads";
    EXPECT_EQ(ctx.freeHead(), std::int32_t(regs[0]));
    std::uint16_t again;
    float* value;
    EXPECT_EQ(ctx.allocRegister(nullptr, again, value), nullptr);
    EXPECT_EQ(again, regs[0]);
    EXPECT_FLOAT_EQ(*value, 0.0f);
}

TEST(ContextLimits, AllocationFailsWithAnErrorPastTheLastRegister)
{
    CViewAreaContext ctx;
    std::uint16_t index = 0;
    float* value = nullptr;
    // Stopping at the first failure avoids thousands of repeated messages. The 65535 registers
    // need 128 blocks of 512, which is 65536 places.
    for (int i = 0; i < 65535; ++i)
        ASSERT_EQ(ctx.allocRegister(nullptr, index, value), nullptr) << i;
    EXPECT_EQ(ctx.blockCount(), 128);
    // On failure the outputs are still filled in, with the sink register and its value. A write to
    // the sink has no effect.
    nrv::CError* error = ctx.allocRegister(nullptr, index, value);
    EXPECT_EQ(nrvtest::message(error), "Too many view-area registers (65535).");
    EXPECT_EQ(index, CViewAreaContext::kSinkRegister);
    ctx.setConstant(index, 5.0f);
    EXPECT_FLOAT_EQ(*value, 0.0f) << "the sink stays 0";
}

TEST(ContextLimits, BlocksGrowBy512)
{
    CViewAreaContext ctx;
    std::uint16_t index;
    float* value;
    EXPECT_EQ(ctx.registerCapacity(), 0);
    EXPECT_EQ(ctx.freeHead(), -1);
    ASSERT_EQ(ctx.allocRegister(nullptr, index, value), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ctx.registerCapacity(), 512);
    // Together with the first call this makes 513 allocations. Indices rise from 0, so the last
    // one, 512, is the first of the second block.
    for (int i = 1; i < 513; ++i)
        ASSERT_EQ(ctx.allocRegister(nullptr, index, value), nullptr);
    EXPECT_EQ(index, 512);
    EXPECT_EQ(ctx.blockCount(), 2);
}

} // namespace
