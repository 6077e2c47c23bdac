/*
 * Runs a signal through a chain of second-order filter sections whose coefficients come from a
 * designer picked by the "index" slot. registerParams gathers the designer's inputs, init finds
 * the generator array, update redesigns when a value or the type changes, and processBlock runs
 * the sections in series. The design results and the per-section states are parallel lists: entry
 * i of one belongs to entry i of the other, so code that drops or resizes one has to consider the
 * other. State, coefficient and audio blocks are pool blocks, released by hand.
 */
#include "CModFilterIIR.h"

#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Filters/CAudioFilterGenArray.h"
#include "Audio/Filters/CVendrelFilterWorkspace.h"
#include "Core/CDebugLog.h"
#include "Core/NumberText.h"

#include <cmath>
#include <string>

namespace nrv {
namespace {

// Keeps the low 8 bits of each character, which is enough for the log text it is used in.
std::string narrow(const CTextString& t)
{
    std::string s;
    for (std::uint32_t i = 0; i < t.length(); ++i)
        s.push_back(char(std::uint8_t(t.at(i))));
    return s;
}

bool isNameOf(const CTextString& name, const char* text) { return name == CTextString(text); }

} // namespace

CModFilterIIRModule::~CModFilterIIRModule() { releaseStates(); }

void CModFilterIIRModule::registerParams()
{
    // Slot 0 selects the designer and is kept apart from the values handed to it.
    mIndexValues = registerSlot(0, &mIndexChanged);
    mNames.clear();
    mDesignerValues.clear();
    const CAudioProcessDefBase* def = owner ? owner->definition : nullptr;
    if (!def)
        return;
    // Ascending slot order; the indices come from definition data, so the walk is bounded.
    std::uint32_t seen = 0;
    for (std::int32_t index = 0; seen < def->allocSlotCount() && index < 65536; ++index) {
        const CAudioParamAllocDef* slot = def->findAllocSlot(index);
        if (!slot)
            continue;
        // Skipped slots count too, since allocSlotCount covers them; otherwise the walk would run
        // on to the index bound.
        ++seen;
        const CTextString& name = slot->getParamName();
        if (isNameOf(name, "count") || isNameOf(name, "index") || isNameOf(name, "points"))
            continue;
        // A name maps to its position in mDesignerValues, not to its slot index. With slots 0
        // "index", 1 "freq", 2 "count" and 3 "gain", "freq" gets 0 and "gain" gets 1. mValues uses
        // the same positions, so names and values reach the designer aligned.
        mNames.obtain(name)->value = std::int32_t(mDesignerValues.size());
        mDesignerValues.add(registerSlot(index, &mDesignerChanged));
    }
}

void CModFilterIIRModule::init()
{
    if (mNeedsInit) {
        mNeedsInit = false;
        const CAudioProcessDefBase* def = owner ? owner->definition : nullptr;
        if (def) {
            CAudioFilterGenArray* found = nullptr;
            if (CError* error = def->findObjectByAttr(CTextString("gen-array"), found)) {
                logError(error);
                discardError(error);
            }
            mArray = found;
            if (!mArray) {
                std::string text = "The 'gen-array' '" + narrow(def->getAttrText(CTextString("gen-array"))) +
                                   "' not found.";
                if (owner->name)
                    text += " // " + narrow(*owner->name);
                logText(text.c_str(), true);
            }
        }
        // The kernel sets live in the context; make them now, not on the audio thread's first design.
        CVendrelFilterWorkspace* space = getFilterWorkspace(&mContext);
        for (std::int32_t key = CVendrelFilterWorkspace::kFirstKey; key < CVendrelFilterWorkspace::kFirstKey + 5; ++key)
            space->kernelSet(key);
    }
    // Runs on every init, not just the first: with results and states gone, the next update that
    // gets past its checks designs from nothing.
    mSections.recycleResults();
    releaseStates();
    mFullRebuild = true;
}

double CModFilterIIRModule::read(const CAudioParamStorage* s) const
{
    if (!s)
        return 0.0;
    // A storage with a single group or element is read at index 0 by every module, whichever
    // channel it serves.
    return s->getValue(s->getFormat().isSingleGroup ? 0 : groupIndex, s->getFormat().isSingleElement ? 0 : elementIndex,
                       0.0);
}

void CModFilterIIRModule::releaseStates()
{
    for (const SectionState& st : mStates)
        CAudioBufferPool::release(st.block);
    mStates.clear();
}

// Packs one section as three numerator values followed by two denominator values, with zeros for
// absent ones: numerator {n0, n1} and denominator {d0} give {n0, n1, 0, d0, 0}. The caller
// releases the block.
double* CModFilterIIRModule::coefficientBlock(const CAudioFilterGenResult* r)
{
    double* c = bufferPool->take(5);
    for (std::uint32_t i = 0; i < 3; ++i)
        c[i] = i < r->numerator.size() ? r->numerator[i] : 0.0;
    for (std::uint32_t i = 0; i < 2; ++i)
        c[3 + i] = i < r->denominator.size() ? r->denominator[i] : 0.0;
    return c;
}

// The meaning of count and the arguments depends on the kernel: init and update get 5
// coefficients, the state and the coefficient block; process gets the sample count, the output,
// the state and the input.
void CModFilterIIRModule::runKernel(const Vendrel_kernel* k, std::int32_t count, void* a0, void* a1, void* a2)
{
    Vendrel_call* call = mContext.takeCall();
    call->kernel = k;
    call->count = count;
    call->sampleRate = sampleRate;
    call->args[0] = a0;
    call->args[1] = a1;
    call->args[2] = a2;
    k->entry(call);
    mContext.returnCall(call);
}

void CModFilterIIRModule::rebuildSections()
{
    mSections.recycleResults();
    CAudioFilterGenParams params;
    params.names = &mNames;
    params.values = mValues.data();
    params.valueCount = std::int32_t(mValues.size());
    mDesigner->generate(mSections, sampleRate, params, &mContext);
    if (mSections.results.empty())
        return;
    // One section without a kernel discards the whole design, so processBlock passes the input
    // through instead of running part of the chain.
    for (const CAudioFilterGenResult* r : mSections.results)
        if (!r->kernel) {
            mSections.recycleResults();
            releaseStates();
            return;
        }
    // Sections beyond the new count have no successor; their states go.
    while (mStates.size() > mSections.results.size()) {
        CAudioBufferPool::release(mStates[mStates.size() - 1].block);
        mStates.removeAt(mStates.size() - 1);
    }
    for (std::uint32_t i = 0; i < mSections.results.size(); ++i) {
        const CAudioFilterGenResult* r = mSections.results[i];
        const auto* set = static_cast<const Vendrel_kernelset*>(r->kernel);
        double* coefficients = coefficientBlock(r);
        // A section that already has a state keeps its block and is only updated; an added one
        // gets a new block and init. Going from 2 to 3 sections updates 0 and 1 and initialises 2.
        if (i < mStates.size()) {
            runKernel(mStates[i].set.update, 5, mStates[i].block, coefficients, nullptr);
        } else {
            SectionState st{bufferPool->takeBytes(set->stateSize), *set};
            mStates.add(st);
            runKernel(set->init, 5, st.block, coefficients, nullptr);
        }
        CAudioBufferPool::release(coefficients);
    }
}

void CModFilterIIRModule::update()
{
    // Handled before the early returns below: mFullRebuild stays set until an update finds every
    // storage and the array ready, so the request is not lost.
    if (fullUpdate) {
        mSections.recycleResults();
        releaseStates();
        mFullRebuild = true;
    }
    for (const CAudioParamStorage* s : mDesignerValues)
        if (!s || !s->hasFormatSet())
            return;
    if (!mArray)
        return;
    if (mFullRebuild) {
        mFullRebuild = false;
        const double x = read(mIndexValues);
        // NaN and magnitudes from 1e9 up become -1, which also keeps the cast within the 32-bit
        // range; 2.4 selects 2 and 2.5 selects 3.
        mTypeIndex = x == x && std::fabs(x) < 1e9 ? std::int32_t(roundHalfAway(x)) : -1;
        mDesigner = mArray->getGenerator(mTypeIndex);
        mValues.setSize(mDesignerValues.size());
        for (std::uint32_t i = 0; i < mDesignerValues.size(); ++i)
            mValues[i] = read(mDesignerValues[i]);
        if (mDesigner) {
            rebuildSections();
            return;
        }
        mSections.recycleResults();
        releaseStates();
        return;
    }
    bool changed = false;
    const double x = read(mIndexValues);
    const std::int32_t type = x == x && std::fabs(x) < 1e9 ? std::int32_t(roundHalfAway(x)) : -1;
    if (type != mTypeIndex) {
        mTypeIndex = type;
        mDesigner = mArray->getGenerator(type);
        mSections.recycleResults();
        // States of the old type must not be updated with the new type's coefficients, so every
        // section starts again through init.
        releaseStates();
        changed = true;
    }
    for (std::uint32_t i = 0; i < mDesignerValues.size(); ++i) {
        const double v = read(mDesignerValues[i]);
        if (!(v == mValues[i])) {
            mValues[i] = v;
            changed = true;
        }
    }
    if (!mDesigner) {
        mSections.recycleResults();
        releaseStates();
        return;
    }
    if (changed)
        rebuildSections();
}

// Restarts each section from the coefficients already designed, without calling the designer: a
// new block and init replace the old state, and the number of sections stays the same.
void CModFilterIIRModule::reset()
{
    for (std::uint32_t i = 0; i < mStates.size() && i < mSections.results.size(); ++i) {
        double* coefficients = coefficientBlock(mSections.results[i]);
        CAudioBufferPool::release(mStates[i].block);
        mStates[i].block = bufferPool->takeBytes(mStates[i].set.stateSize);
        runKernel(mStates[i].set.init, 5, mStates[i].block, coefficients, nullptr);
        CAudioBufferPool::release(coefficients);
    }
}

void CModFilterIIRModule::processBlock(std::int32_t length)
{
    blockLength = length;
    CAudioBufferPool::release(outputs[0].buffer);
    outputs[0].buffer = nullptr;
    double* in = inputBuffer(0);
    if (mStates.empty() || length <= 0) {
        // With no sections the input buffer itself becomes the output, and the extra reference
        // pays for the release at the next block.
        CAudioBufferPool::addRef(in);
        outputs[0].buffer = in;
        return;
    }
    double* zero = nullptr;
    // An absent input is filtered as silence, so what the sections still hold can ring out.
    if (!in) {
        zero = bufferPool->take(length);
        for (std::int32_t t = 0; t < length; ++t)
            zero[t] = 0.0;
        in = zero;
    }
    double* current = in;
    for (const SectionState& st : mStates) {
        double* out = bufferPool->take(length);
        runKernel(st.set.process, length, out, st.block, current);
        // Intermediate buffers are released once the next section has read them, but the input is
        // not owned here. With three sections the first two outputs are released in the loop and
        // the third leaves as the result.
        if (current != in)
            CAudioBufferPool::release(current);
        current = out;
    }
    if (zero)
        CAudioBufferPool::release(zero);
    outputs[0].buffer = current;
}

} // namespace nrv
