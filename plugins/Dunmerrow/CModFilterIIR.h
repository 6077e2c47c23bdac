#pragma once
// The IIR filter process (tag "audio:modFilterIIR"): every channel runs a
// short chain of biquad sections that a designer of the definition's
// filter-generator array ("gen-array") designs. Slot 0 "index" picks the
// array item; the other allocated parameters (not "count", "index" or
// "points"; in the reverb "freq", "gain", "bw") are handed to the designer
// by name whenever one of them changes. A change of frequency, gain or
// bandwidth keeps the histories and crossfades the coefficients (the
// kernels' 25 ms change); a change of kind starts the new filter from
// silent histories. No designer, or a designer that yields nothing after a
// change of kind, passes the input through.
//
// Audio thread; no lock. Sections, states and call records come from
// spares, the graph's pool and the module's context: after the first
// design a steady module allocates nothing.
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Modules/CAudioProcessTerminal.h"
#include "Audio/Filters/CAudioFilterGenOutput.h"
#include "Audio/Filters/CAudioFilterGenParams.h"
#include "Audio/Vendrel/CVendrelContext.h"

namespace nrv {

class CAudioFilterGen;
class CAudioFilterGenArray;

class CModFilterIIRModule : public CAudioModule {
public:
    /// Releases every section state to the pool.
    ~CModFilterIIRModule() override;
    /// Binds slot 0 ("index") and every designer parameter, in slot order.
    void registerParams() override;
    /// The first time: finds the array (logged when absent). Every time: drops sections and states.
    void init() override;
    /// Histories cleared, coefficients applied at once.
    void reset() override;
    /// Redesigns when the kind or a designer value changed.
    void update() override;
    void processBlock(std::int32_t length) override;

    std::uint32_t stateCount() const { return mStates.size(); }
    const Vendrel_fltbiqstate* state(std::uint32_t i) const
    {
        return static_cast<const Vendrel_fltbiqstate*>(mStates[i].block);
    }
    std::int32_t typeIndex() const { return mTypeIndex; }
    const CAudioFilterGen* designer() const { return mDesigner; }
    const CAudioFilterGenArray* genArray() const { return mArray; }
    CVendrelContext& context() { return mContext; }

private:
    struct SectionState {
        void* block;
        Vendrel_kernelset set;
    };
    double read(const CAudioParamStorage* s) const;
    void releaseStates();
    void rebuildSections();
    double* coefficientBlock(const CAudioFilterGenResult* r);
    void runKernel(const Vendrel_kernel* k, std::int32_t count, void* a0, void* a1, void* a2);

    const CAudioParamStorage* mIndexValues = nullptr;
    std::uint8_t mIndexChanged = 0;
    std::uint8_t mDesignerChanged = 0;
    bool mNeedsInit = true;
    CAudioFilterGenParams::NameMap mNames;
    CAudioFilterGenArray* mArray = nullptr;
    CSmallArray<const CAudioParamStorage*, 4> mDesignerValues;
    bool mFullRebuild = true;
    std::int32_t mTypeIndex = -1;
    CAudioFilterGen* mDesigner = nullptr;
    CSmallArray<double, 4> mValues;
    CSmallArray<SectionState, 2> mStates;
    CAudioFilterGenOutput mSections;
    CVendrelContext mContext;
};

class CModFilterIIR : public CAudioProcessTerminal<CModFilterIIRModule> {};

class CModFilterIIRDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModFilterIIR; }
    static CObject* create() { return new CModFilterIIRDef; }
};

} // namespace nrv
