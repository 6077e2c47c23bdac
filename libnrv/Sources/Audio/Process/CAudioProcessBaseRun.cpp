// The block run of a node: port compilation, the update decision, timers,
// alignment, combination of channels that arrive more than once, hand-over.
#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioAlignDelay.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Process/CAudioProcessBase.h"
#include "Audio/Process/CAudioProcessDefBase.h"

namespace nrv {

// Runs one block in a fixed order: compile the ports if the wiring changed, update if anything
// calls for it, then align, combine and hand the buffers on.
void CAudioProcessBase::run()
{
    const std::int32_t b = incomingList[0] ? incomingList[0]->blockLength : 0;
    blockLength = b;
    bool update = false;
    // A raised changeCounter does not force an update by itself: when compileStructure() finds
    // ports, latency and rate as before, paramsChanged decides.
    if (changeCounter > 0 && compileStructure()) {
        structureChanged = true;
        fullUpdate = true;
        update = true;
    } else {
        update = paramsChanged != 0;
    }
    if (update) {
        if (environment)
            ++environment->updates;
        if (fullUpdate) {
            // -1 has all bits set, so a full update marks every group as changed. The masks go
            // back to 0 after updateStructure() has had the chance to read them.
            for (CAudioParamAllocNode* binding : bindings)
                if (binding->groupMask)
                    *binding->groupMask = -1;
            for (std::int32_t* mask : unboundMasks)
                *mask = -1;
        }
        CAudioProcessTimer** link = &pendingTimers;
        while (CAudioProcessTimer* timer = *link) {
            // Due timers raise their flag ahead of updateStructure(), so this same update can see
            // it, and move to freeTimers. The others lose one block's duration: 0.02 s with
            // 480-sample blocks at 48 kHz goes to 0.01, then 0, and fires on the third pass.
            if (timer->remaining <= 0.0) {
                *timer->flag = 1;
                *link = timer->next;
                timer->next = freeTimers;
                freeTimers = timer;
            } else {
                timer->remaining -= double(b) / sampleRate;
                link = &timer->next;
            }
        }
        updateStructure();
        if (fullUpdate) {
            fullUpdate = false;
            for (std::int32_t* mask : unboundMasks)
                *mask = 0;
        }
        for (CAudioParamAllocNode* binding : bindings)
            if (binding->groupMask)
                *binding->groupMask = 0;
        structureChanged = false;
        // Timers count down inside an update, so paramsChanged stays set while one is pending;
        // otherwise the countdown would stall.
        paramsChanged = pendingTimers ? 1 : 0;
    }
    // Alignment comes first because it may replace a channel's buffer, which combine() then reads.
    // The hand-over comes last because channelRefs may point at slots whose buffer combine() has
    // just set.
    runAlignment();
    combine();
    for (const OutgoingListEntry* out = outgoingList.data(); out->connection; ++out) {
        CAudioConnection* link = out->connection;
        for (std::int32_t i = 0; i < *out->channelCount; ++i) {
            CAudioChannelDesc* channel = out->channelRefs[i];
            CAudioChannelDesc* target = link->channelForKey(channel->first);
            if (!target)
                continue;
            // The consumer shares the buffer, no samples are copied. The reference is added before
            // the old one is released, so a target that already holds this buffer cannot lose it
            // in between.
            CAudioBufferPool::addRef(channel->buffer);
            CAudioBufferPool::release(target->buffer);
            target->buffer = channel->buffer;
        }
        link->blockLength = b;
    }
}

void CAudioProcessBase::runAlignment()
{
    const std::int32_t b = blockLength;
    for (CAudioAlignDelay* const* entry = alignmentList.data(); *entry; ++entry) {
        CAudioChannelDesc* channel = (*entry)->channel;
        double* x = channel->buffer;
        CDSPModDelay& line = (*entry)->line;
        if (!x || b <= 0)
            continue;
        // Happens once, on the first block that brings samples: with holdFirstSample the line
        // takes the signal's first value as fillValue instead of 0.0.
        if (line.fresh) {
            if (line.holdFirstSample)
                line.fillValue = x[0];
            line.fresh = false;
        }
        const std::int32_t port = (*entry)->portNumber;
        // The mask has 32 bits, so a port numbered outside 0 to 31 counts as read; the range test
        // also keeps the shift defined.
        if (port >= 0 && port < 32 && (unreadInputPorts >> port & 1u) && line.isPlain()) {
            // Nobody reads the delayed signal this block (a bypass switched
            // off with its dry port): only the ring moves on, so that the
            // signal is there, aligned, once it is read again.
            line.feed(x, b);
            continue;
        }
        // A count of 1 means this channel is the sole holder, so the delay may overwrite the
        // samples in place.
        if (CAudioBufferPool::refCount(x) == 1) {
            line.process(x, x, b);
        } else {
            // Copy on write: another holder still reads x.
            double* y = bufferPool->take(b);
            line.process(x, y, b);
            CAudioBufferPool::release(x);
            channel->buffer = y;
        }
    }
}

namespace {

/// One combination in progress (on the stack of the block run).
struct Combiner {
    CAudioBufferPool* pool;
    std::int32_t length;
    // Buffers waiting for a kernel. A fourth one triggers a reduction of all four into pending[0].
    double* pending[3];
    std::int32_t count = 0;
    // True once pending[0] is an intermediate result taken from the pool. The other entries are
    // borrowed from the feeding channels and must not be released here.
    bool ownsFirst = false;

    void dropFirst()
    {
        if (ownsFirst)
            CAudioBufferPool::release(pending[0]);
    }
};

} // namespace

// Merges channels that reach a port more than once into the slot's buffer: mode 2 takes the
// maximum, mode 1 the sum divided by the number of inputs, any other mode the plain sum.
void CAudioProcessBase::combine()
{
    if (!combinedSlots)
        return;
    const CAudioKernels& k = audioKernels();
    const std::int32_t mode = definition ? definition->getInputComboMode() : 0;
    const std::int32_t b = blockLength;
    // compileStructure() puts each slot at the head of the list but appends its inputs, so the
    // inputs are read from the end. If A with 2 inputs was compiled before B with 3, B comes first
    // and takes indices 4 to 2, then A takes 1 and 0.
    std::int32_t next = combinationTotal;
    for (CAudioChannelDesc* slot = combinedSlots; slot; slot = slot->nextCombined) {
        const std::int32_t inputs = slot->fourth;
        Combiner c{bufferPool, b, {nullptr, nullptr, nullptr}};
        // The last feeding channel comes first.
        for (std::int32_t i = next - 1; i >= next - inputs; --i) {
            double* x = combinationInputs[std::uint32_t(i)]->buffer;
            if (!x)
                continue;
            if (c.count < 3) {
                c.pending[c.count++] = x;
                continue;
            }
            // Five inputs, for example: the fourth folds the first three and itself into q, the
            // fifth then waits beside q for the two-input kernel.
            double* q = bufferPool->take(b);
            if (mode == 2)
                k.reduceMax4(q, c.pending[0], c.pending[1], c.pending[2], x, b);
            else
                k.reduceSum4(q, c.pending[0], c.pending[1], c.pending[2], x, b);
            c.dropFirst();
            c.ownsFirst = true;
            c.pending[0] = q;
            c.count = 1;
        }
        next -= inputs;
        double* result = nullptr;
        if (c.count == 0) {
            result = nullptr;
        } else if (mode == 1) {
            // A feeding channel without a buffer adds nothing but still counts in the divisor:
            // with two inputs, one of them null, the other is scaled by 0.5.
            const double s = 1.0 / double(inputs);
            result = bufferPool->take(b);
            if (c.count == 1)
                k.scale1(result, s, c.pending[0], b);
            else if (c.count == 2)
                k.scale2(result, s, c.pending[0], c.pending[1], b);
            else
                k.scale3(result, s, c.pending[0], c.pending[1], c.pending[2], b);
            c.dropFirst();
        } else if (c.count == 1) {
            // An intermediate passes its reference on to the slot; a borrowed buffer needs one of
            // its own, since the slot will release it in a later block.
            result = c.pending[0];
            if (!c.ownsFirst)
                CAudioBufferPool::addRef(result);
        } else {
            result = bufferPool->take(b);
            if (c.count == 2)
                (mode == 2 ? k.max2 : k.sum2)(result, c.pending[0], c.pending[1], b);
            else
                (mode == 2 ? k.max3 : k.sum3)(result, c.pending[0], c.pending[1], c.pending[2], b);
            c.dropFirst();
        }
        CAudioBufferPool::release(slot->buffer);
        slot->buffer = result;
    }
}

// Rebuilds the channel layout of the ports from the incoming links. Returns whether ports, rate or
// latency differ from before, which run() turns into a full update.
bool CAudioProcessBase::compileStructure()
{
    const std::int32_t oldLatency = inputLatency;
    const double oldRate = sampleRate;
    changeCounter = 0;
    inputLatency = 0;
    combinedSlots = nullptr;
    combinationTotal = 0;
    combinationInputs.clear();
    bool portChanged = false;
    bool rateTaken = false;
    for (std::uint32_t p = 0; p < ports.size();) {
        CAudioPort* port = ports[p];
        if (port->number != 0 && port->incoming.empty() && port->outgoing.empty()) {
            delete port;
            ports.removeAt(p);
            portChanged = true;
            continue;
        }
        CSmallArray<CAudioChannelDesc*, 2> lists[kAudioPortChannels];
        for (CAudioConnection* link : port->incoming) {
            // The first incoming link sets the node's rate; without links the old rate stays.
            if (!rateTaken) {
                sampleRate = link->sampleRate;
                rateTaken = true;
            }
            for (std::int32_t i = 0; i < link->channelCount; ++i) {
                CAudioChannelDesc& d = link->channels[i];
                if (d.fourth != link->sourcePort || d.first < 0 || d.first >= kAudioPortChannels)
                    continue;
                // The largest latency over all ports wins. Inputs at 0, 64 and 256 samples give
                // 256, and alignLatencies() then delays them by 256, 192 and 0.
                if (d.latency > inputLatency)
                    inputLatency = d.latency;
                lists[d.first].add(&d);
            }
        }
        std::int32_t j = 0;
        for (std::int32_t number = 0; number < kAudioPortChannels; ++number) {
            CSmallArray<CAudioChannelDesc*, 2>& list = lists[number];
            if (list.empty())
                continue;
            // Slots are filled without gaps in order of channel number: channels 0 and 2 land in
            // slots 0 and 1. Comparing with the previous content reveals a changed layout.
            CAudioChannelDesc& slot = port->slots[j];
            if (slot.first != number || slot.group != list[0]->group) {
                ++port->changeCounter;
                portChanged = true;
            }
            slot.first = number;
            slot.group = list[0]->group;
            slot.fourth = std::int32_t(list.size());
            // A channel fed once is read directly from the link; one fed several times is read
            // from the slot that combine() fills.
            if (list.size() == 1) {
                port->channelRefs[j] = list[0];
            } else {
                slot.nextCombined = combinedSlots;
                combinedSlots = &slot;
                for (CAudioChannelDesc* member : list)
                    combinationInputs.add(member);
                combinationTotal += std::int32_t(list.size());
                port->channelRefs[j] = &slot;
            }
            ++j;
        }
        if (j != port->channelCount) {
            for (std::int32_t k = j; k < port->channelCount; ++k)
                port->slots[k].first = -1;
            ++port->changeCounter;
            portChanged = true;
        }
        port->channelCount = j;
        ++p;
    }
    const bool latencyChanged = inputLatency != oldLatency;
    const bool rateChanged = !(sampleRate == oldRate);
    bool passed = false;
    for (CAudioPort* port : ports) {
        // Needs a loop of its own, because the maximum is known only after all ports have been
        // visited.
        for (std::int32_t j = 0; j < port->channelCount; ++j)
            port->slots[j].latency = inputLatency;
        if (port->changeCounter > 0 || latencyChanged || rateChanged) {
            port->changeCounter = 0;
            for (const CAudioPort::Outgoing& out : port->outgoing)
                out.connection->updateChannelConfig(sampleRate, port->slots, port->channelCount);
            passed = true;
        }
    }
    if (passed || latencyChanged || rateChanged)
        rebuildOutgoingList();
    // A new rate forces new delay lines, since their fade length is derived from it: 15 ms are 720
    // samples at 48 kHz.
    alignLatencies(rateChanged);
    return rateChanged || portChanged || latencyChanged;
}

} // namespace nrv
