/*
 * Builds a kernel set the first time its key is asked for and serves it from the map afterwards;
 * the workspace holding the map is itself created once per DSP context.
 */
#include "Audio/Filters/CVendrelFilterWorkspace.h"

namespace nrv {

const Vendrel_kernelset* CVendrelFilterWorkspace::kernelSet(std::int32_t key)
{
    if (auto* e = mSets.find(key))
        return &e->value;
    auto* e = mSets.obtain(key);
    e->value.init = &Vendrel_fltbiqi;
    e->value.update = &Vendrel_fltbiqu;
    // The key less 11 is the numerator shape: key 12 gives shape 1, the low-pass kernel.
    e->value.process = biquadProcessKernel(key - kFirstKey);
    e->value.stateSize = std::int32_t(sizeof(Vendrel_fltbiqstate));
    return &e->value;
}

CVendrelFilterWorkspace* getFilterWorkspace(CVendrelContext* context)
{
    if (!context)
        return nullptr;
    if (auto* space = dynamic_cast<CVendrelFilterWorkspace*>(context->workspace(CVendrelFilterWorkspace::kId)))
        return space;
    auto* space = new CVendrelFilterWorkspace(context);
    context->setWorkspace(CVendrelFilterWorkspace::kId, space);
    return space;
}

} // namespace nrv
