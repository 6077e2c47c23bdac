/*
 * Maps input channels of the main port onto numbered outputs. updateStructure() builds the route
 * table through addSource() and declares one output channel per route, or a single silent one when
 * there is none. process() then finds a buffer for each route, shared for a single source and
 * mixed by mixRoute() otherwise. Route index, declared channel index and bit position in the
 * ownership mask are the same number. Routes store addresses of the port's channel references, so
 * each block reads the current buffers.
 */
#include "Audio/Modules/CModRouter.h"

#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Process/CAudioFlatPlan.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Process/CAudioProcessDefBase.h"

#include <cmath>

namespace nrv {
namespace {

const CAudioParamStorage& emptyRouterStorage()
{
    static const CAudioParamStorage storage{};
    return storage;
}

/// Element k of group 0 when the storage holds it.
bool readElement(const CAudioParamStorage* s, std::int32_t k, double& value)
{
    if (!s || s->getGroupCount() < 1 || k < 0 || k >= s->getElementCount(0))
        return false;
    const double* values = s->getGroupValues(0);
    if (!values)
        return false;
    // Elements lie elementSize values apart, and the first value of element k is taken; the 64-bit
    // product cannot overflow.
    value = values[std::int64_t(k) * s->getFormat().elementSize];
    return true;
}

} // namespace

// 2.5 gives 3 and -2.5 gives -3. The range test must precede the cast, because converting NaN or a
// value outside the 32-bit range is undefined.
std::int32_t nearestChannelValue(double x)
{
    if (!(x > -1e9 && x < 1e9))
        return -1;
    return std::int32_t(x >= 0.0 ? std::floor(x + 0.5) : -std::floor(0.5 - x));
}

CModRouter::CModRouter() : routingValues(&emptyRouterStorage()), groupingValues(&emptyRouterStorage()) {}

CError* CModRouter::init()
{
    // Without a definition the router stays in input mode.
    isOutput = definition && definition->getAttrBool(CTextString("is-output"));
    return nullptr;
}

void CModRouter::hook()
{
    std::int32_t* mask = &routingMask;
    bindSlotParam(0, routingValues, mask);
    mask = &groupingMask;
    bindSlotParam(1, groupingValues, mask);
}

// Adds a source to the route with this output number or opens a new route, so routes stand in
// order of first use, not by number. In input mode, routing values 3, 1, 3 give route 0 for output
// 2 with two sources and route 1 for output 0 with one. Sources beyond the array limits are
// dropped.
void CModRouter::addSource(std::int32_t number, CAudioChannelDesc* const* source)
{
    for (std::int32_t r = 0; r < routeCount; ++r) {
        CRoute& route = routes[r];
        if (route.number != number)
            continue;
        if (route.sourceCount < kAudioPortChannels)
            route.sources[route.sourceCount++] = source;
        return;
    }
    if (routeCount >= kMaxRoutes)
        return;
    CRoute& route = routes[routeCount++];
    route.number = number;
    route.group = 0;
    route.sourceCount = 1;
    route.sources[0] = source;
}

void CModRouter::updateStructure()
{
    routeCount = 0;
    CAudioPort* port = mainPort;
    if (isOutput) {
        const std::int32_t elements = routingValues->getGroupCount() > 0 ? routingValues->getElementCount(0) : 0;
        // Output channel numbers run 0..15: more elements would name keys
        // the output format cannot carry.
        for (std::int32_t i = 0; i < elements && i < kAudioPortChannels; ++i) {
            double v = 0.0;
            readElement(routingValues, i, v);
            const std::int32_t c = nearestChannelValue(v);
            if (c < 1)
                continue;
            // The first position with the wanted channel number wins. One input may feed several
            // outputs: values 2, 2 send input channel 1 to outputs 0 and 1.
            for (std::int32_t j = 0; j < port->channelCount; ++j)
                if (port->slots[j].first == c - 1) {
                    addSource(i, &port->channelRefs[j]);
                    break;
                }
        }
    } else {
        for (std::int32_t j = 0; j < port->channelCount; ++j) {
            double v = 0.0;
            if (!readElement(routingValues, port->slots[j].first, v))
                continue;
            const std::int32_t e = nearestChannelValue(v);
            // Outputs beyond channel 16 have no key in the output format.
            if (e < 1 || e > kAudioPortChannels)
                continue;
            addSource(e - 1, &port->channelRefs[j]);
        }
    }
    declaredSampleRate = sampleRate;
    if (routeCount == 0) {
        declaredCount = 1;
        declaredFormat[0].first = 0;
        declaredFormat[0].group = 0;
        declaredFormat[0].latency = inputLatency;
    } else {
        declaredCount = routeCount;
        for (std::int32_t r = 0; r < routeCount; ++r) {
            CRoute& route = routes[r];
            route.scale = 1.0 / double(route.sourceCount);
            // A negative or NaN grouping value ends up in group 0.
            route.group = nearestChannelValue(groupingValues->getValue(0, route.number, 0.0));
            if (route.group < 0)
                route.group = 0;
            declaredFormat[r].first = route.number;
            declaredFormat[r].group = route.group;
            declaredFormat[r].latency = inputLatency;
        }
    }
    publishFormat();
}

// Averages a route's sources into a new pool buffer that the caller must release or hand over. Up
// to three sources wait in pending; a further one is summed with them into a buffer that becomes
// the first pending entry. For six sources, the fourth triggers the sum t of the first four, and
// scale3 then joins t with the fifth and sixth.
double* CModRouter::mixRoute(const CRoute& r, std::int32_t b)
{
    const CAudioKernels& k = audioKernels();
    const double* pending[3] = {};
    std::int32_t count = 0;
    double* accumulator = nullptr;
    for (std::int32_t s = 0; s < r.sourceCount; ++s) {
        // A source without a buffer this block adds nothing (the scale stays 1/m).
        const double* x = *r.sources[s] ? (*r.sources[s])->buffer : nullptr;
        if (!x)
            continue;
        if (count < 3) {
            pending[count++] = x;
            continue;
        }
        double* t = bufferPool->take(b);
        k.reduceSum4(t, pending[0], pending[1], pending[2], x, b);
        // The old accumulator is pending[0] of this very sum, so it may be released only after the
        // kernel has read it.
        CAudioBufferPool::release(accumulator);
        accumulator = t;
        pending[0] = t;
        count = 1;
    }
    double* o = bufferPool->take(b);
    if (count == 0)
        k.fill(o, 0.0, b);
    else if (count == 1)
        k.scale1(o, r.scale, pending[0], b);
    else if (count == 2)
        k.scale2(o, r.scale, pending[0], pending[1], b);
    else
        k.scale3(o, r.scale, pending[0], pending[1], pending[2], b);
    CAudioBufferPool::release(accumulator);
    return o;
}

bool CModRouter::addToPlan(CAudioFlatPlan& plan)
{
    if (routeCount == 0 || !planRun(plan))
        return false;
    double* const* sources[kMaxRoutes];
    for (std::int32_t r = 0; r < routeCount; ++r) {
        const CRoute& route = routes[r];
        if (route.sourceCount != 1)
            return false;
        // An unconnected source is planned as no buffer, matching the null that process() hands
        // over for it.
        sources[r] = *route.sources[0] ? plan.sourceOf(*route.sources[0]) : CAudioFlatPlan::noBuffer();
    }
    planHandOver(plan, sources, declaredCount);
    return true;
}

void CModRouter::process()
{
    run();
    const std::int32_t b = blockLength;
    double* buffers[kMaxRoutes] = {};
    // Bit r: buffers[r] is the router's own (a mix or the silence).
    std::uint32_t owned = 0;
    // An empty block leaves all buffers null and nothing owned, yet the hand-over and the release
    // of the inputs still run.
    if (b > 0) {
        if (routeCount == 0) {
            buffers[0] = bufferPool->take(b);
            audioKernels().fill(buffers[0], 0.0, b);
            owned = 1u;
        }
        for (std::int32_t r = 0; r < routeCount; ++r) {
            const CRoute& route = routes[r];
            if (route.sourceCount == 1) {
                // Needs no scaling, since the scale of a single source is 1.
                buffers[r] = *route.sources[0] ? (*route.sources[0])->buffer : nullptr;
            } else {
                buffers[r] = mixRoute(route, b);
                owned |= 1u << r;
            }
        }
    }
    // Shared input buffers have no owned bit, so the loop below releases only mixes or silence
    // that were not taken over.
    const std::uint32_t kept = owned & ~handOver(buffers, declaredCount, owned);
    for (std::int32_t r = 0; r < kMaxRoutes; ++r)
        if (kept >> r & 1u)
            CAudioBufferPool::release(buffers[r]);
    releaseInputs();
}

} // namespace nrv
