/*
 * Scales one channel by a factor that update() derives from the gain, mute and phase slots.
 * processBlock() then either passes the input on by reference or takes a pool buffer and writes
 * noise, the scaled input or zeros into it.
 */
#include "Audio/Modules/CModGainModule.h"

#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioBufferPool.h"

#include <cmath>

namespace nrv {

void CModGainModule::registerParams()
{
    slotGain.values = registerSlot(0, &slotGain.changed);
    slotMute.values = registerSlot(1, &slotMute.changed);
    slotPhase.values = registerSlot(2, &slotPhase.changed);
}

void CModGainModule::update()
{
    const double g = slotValue(slotGain.values, 1.0);
    const double m = slotValue(slotMute.values, 0.0);
    const double p = slotValue(slotPhase.values, 0.0);
    muted = m >= 0.5;
    // Mute wins over phase: gain 0.5 with phase on gives -0.5, and with mute on 0.0, which also
    // keeps needsWork set so that the noise gets written.
    factor = muted ? 0.0 : (p >= 0.5 ? -g : g);
    // A NaN factor fails the comparison and counts as needing work.
    needsWork = !(std::fabs(factor - 1.0) <= 2.220446049250313e-16);
}

void CModGainModule::processBlock(std::int32_t length)
{
    blockLength = length;
    CAudioBufferPool::release(outputs[0].buffer);
    outputs[0].buffer = nullptr;
    double* in = inputBuffer(0);
    if (!needsWork) {
        CAudioBufferPool::addRef(in);
        outputs[0].buffer = in;
        return;
    }
    if (length <= 0)
        return;
    double* out = bufferPool->take(length);
    if (muted)
        noise.fill(out, length);
    else if (in)
        audioKernels().scale1(out, factor, in, length);
    else
        audioKernels().fill(out, 0.0, length);
    outputs[0].buffer = out;
}

} // namespace nrv
