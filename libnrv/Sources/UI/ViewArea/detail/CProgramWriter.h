#pragma once
// Writing view-area programs word by word (for the view-area sources only):
// register reads, constants through the context's constant table, opcodes,
// and maxima of many terms.
#include "UI/ViewArea/CViewArea.h"

namespace nrv {

class CProgramWriter {
public:
    using Op = CViewAreaContext::Op;
    using Reg = CViewArea::Reg;

    CProgramWriter(CViewAreaContext& context, CViewArea::CProgram& program) : mContext(context), mProgram(program) {}

    /// Empties the program.
    CProgramWriter& clear()
    {
        mProgram.clear();
        return *this;
    }
    CProgramWriter& reg(std::uint16_t index)
    {
        mProgram.add(CViewAreaContext::opRegister);
        mProgram.add(index);
        return *this;
    }
    CProgramWriter& reg(const CViewArea* area, Reg r) { return reg(area->reg(r)); }
    CProgramWriter& k(double value)
    {
        mProgram.add(CViewAreaContext::opConst);
        mProgram.add(mContext.addConstant(value));
        return *this;
    }
    CProgramWriter& op(Op code)
    {
        mProgram.add(code);
        return *this;
    }
    CProgramWriter& append(const CViewArea::CProgram& other)
    {
        for (std::uint16_t word : other)
            mProgram.add(word);
        return *this;
    }

private:
    CViewAreaContext& mContext;
    CViewArea::CProgram& mProgram;
};

/// The largest of many terms, each written as a whole before term() is
/// called. Up to kFold terms are one opcode 6 over all of them; longer
/// maxima fold every kFold terms into one, so the stack never holds more
/// than kFold pending terms, however many children a parent has.
class CMaxTerms {
public:
    static constexpr std::uint32_t kFold = 64;

    explicit CMaxTerms(CProgramWriter& writer) : mWriter(writer) {}
    void term()
    {
        if (++mPending == kFold) {
            mWriter.k(double(mPending)).op(CViewAreaContext::opMaxN);
            mPending = 1;
        }
    }
    /// Writes the count and opcode 6 (no terms: the value 0).
    void finish() { mWriter.k(double(mPending)).op(CViewAreaContext::opMaxN); }
    std::uint32_t pending() const { return mPending; }

private:
    CProgramWriter& mWriter;
    std::uint32_t mPending = 0;
};

} // namespace nrv
