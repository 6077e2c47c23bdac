#include "CModDenormNoise.h"

#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Modules/CDenormNoiseGen.h"
#include "DenormNoiseKernels.h"

namespace nrv {

void CModDenormNoiseModule::init()
{
    // A spare module put back to use keeps running its own sequence.
    if (mInitialised)
        return;
    mState = g_denormNoiseSeed.fetch_add(1, std::memory_order_relaxed);
    mInitialised = true;
}

void CModDenormNoiseModule::processBlock(std::int32_t length)
{
    blockLength = length;
    CAudioBufferPool::release(outputs[0].buffer);
    outputs[0].buffer = nullptr;
    if (length <= 0)
        return;
    double* out = bufferPool->take(length);
    addDenormNoise(out, inputBuffer(0), mState, length);
    outputs[0].buffer = out;
}

} // namespace nrv
