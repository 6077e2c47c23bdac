/*
 * Picks one of three outputs for a channel. update() turns the slots into passMain and silence,
 * and processBlock() acts on those flags without reading the parameters again. A passed signal is
 * shared by adding a reference to its buffer, so only the noise case takes one from the pool.
 */
#include "Audio/Modules/CModBypassModule.h"

#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Modules/CAudioProcessTerminalBase.h"

namespace nrv {

void CModBypassModule::registerParams()
{
    slotEnable.values = registerSlot(0, &slotEnable.changed);
    slotSolo.values = registerSlot(1, &slotSolo.changed);
}

void CModBypassModule::update()
{
    if (fullUpdate && owner) {
        CAudioChannelDesc* const* found = nullptr;
        // The address of the channel reference is kept, not its buffer, so processBlock() finds
        // whatever buffer the dry channel holds in that block.
        owner->findInputChannels(1, channelRefs, 1, &found);
        drySource = found;
    }
    const double x = slotValue(slotEnable.values, 0.0);
    passMain = x < 0.5;
    silence = false;
    if (!passMain && !drySource) {
        silence = true;
        return;
    }
    bool anySolo = false;
    bool ownSolo = false;
    if (const CAudioParamStorage* s = slotSolo.values) {
        for (std::int32_t g = 0; g < s->getGroupCount(); ++g) {
            const double* values = s->getGroupValues(g);
            // The negated comparison makes NaN count as not soloed.
            if (s->getElementCount(g) < 1 || !values || !(values[0] >= 0.5))
                continue;
            anySolo = true;
            ownSolo = ownSolo || g == groupIndex;
        }
    }
    // With only group 2 soloed, groups 0 and 1 fall silent, even where the main signal would
    // otherwise pass.
    silence = anySolo && !ownSolo;
    if (silence)
        passMain = false;
}

void CModBypassModule::processBlock(std::int32_t length)
{
    blockLength = length;
    CAudioBufferPool::release(outputs[0].buffer);
    outputs[0].buffer = nullptr;
    if (passMain) {
        double* in = inputBuffer(0);
        CAudioBufferPool::addRef(in);
        outputs[0].buffer = in;
    } else if (silence) {
        if (length <= 0)
            return;
        double* out = bufferPool->take(length);
        noise.fill(out, length);
        outputs[0].buffer = out;
    } else {
        double* dry = drySource && *drySource ? (*drySource)->buffer : nullptr;
        CAudioBufferPool::addRef(dry);
        outputs[0].buffer = dry;
    }
}

} // namespace nrv
