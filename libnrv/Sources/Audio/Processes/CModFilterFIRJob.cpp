/*
 * Passes the module's parameter snapshots to the thread that builds filters, and turns a snapshot
 * into a filter. The module fills the back request and publishes it; the builder takes the newest
 * one, so snapshots published in between are skipped. Building runs the generators over the
 * request's rows of values and makes a filter from the first plain FIR result, while the latency
 * prediction walks the same rows without designing. Detaching must come before the generators die,
 * releasing after it.
 */
#include "Audio/Processes/CModFilterFIRJob.h"

#include <thread>

#include "Audio/Filters/CAudioFilterGenOutput.h"
#include "Core/CDebugLog.h"

namespace nrv {

namespace {
// Large enough for the hosts' usual blocks; longer ones are split by the handover.
constexpr std::int32_t kLongestPiece = 2048;
// Input kept to warm a new filter up with before it fades in: the
// equalizer's designs (taps and delay) fit with room to spare.
constexpr std::int32_t kWarmUpHistory = 32768;
} // namespace

CModFilterFIRJob::CModFilterFIRJob(std::int32_t fadeSamples) : handover(fadeSamples, kLongestPiece, kWarmUpHistory)
{
    queueNode.job = this;
    // The module calls takeOffer itself, so it can refuse outdated generations and show the new
    // latency in the same step.
    handover.setAutoTake(false);
}

void CModFilterFIRJob::release()
{
    // The acquire-release order makes the other holder's last writes visible before the delete.
    if (mRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void CModFilterFIRJob::reserveRequests(std::uint32_t values, std::uint32_t points, std::uint32_t elements)
{
    for (CModFilterFIRRequest& r : mRequests) {
        r.values.reserve(values);
        r.points.reserve(points);
        r.elements.reserve(elements);
    }
}

void CModFilterFIRJob::publishBack()
{
    // A relaxed load is enough, as only the publishing side writes this counter.
    const std::uint32_t sequence = mRequested.load(std::memory_order_relaxed) + 1;
    mRequests[mBack].sequence = sequence;
    // The index and the fresh bit travel in one word. On the first publish mBack is 0 and mMiddle
    // 1: mMiddle becomes 4 and mBack 1. The sequence is written before this exchange, since
    // afterwards the builder may own the slot.
    const std::uint32_t previous = mMiddle.exchange(std::uint32_t(mBack) | kFresh, std::memory_order_acq_rel);
    mBack = std::int32_t(previous & 3u);
    mRequested.store(sequence, std::memory_order_release);
}

const CModFilterFIRRequest* CModFilterFIRJob::takeFront()
{
    if ((mMiddle.load(std::memory_order_acquire) & kFresh) == 0)
        return nullptr;
    // Only this side clears the fresh bit, so a publish between the load and the exchange just
    // yields a newer snapshot. The old front goes back without the bit.
    const std::uint32_t previous = mMiddle.exchange(std::uint32_t(mFront), std::memory_order_acq_rel);
    mFront = std::int32_t(previous & 3u);
    return &mRequests[mFront];
}

void CModFilterFIRJob::detach()
{
    mDetached.store(true, std::memory_order_seq_cst);
    while (mDesigning.load(std::memory_order_seq_cst))
        std::this_thread::yield();
}

bool CModFilterFIRJob::beginDesign()
{
    mDesigning.store(true, std::memory_order_seq_cst);
    if (mDetached.load(std::memory_order_seq_cst)) {
        // Lowered again, or detach would spin forever.
        mDesigning.store(false, std::memory_order_seq_cst);
        return false;
    }
    return true;
}

CAudioFilterGenParams CModFilterFIRJob::paramsOf(const CModFilterFIRRequest& request) const
{
    CAudioFilterGenParams params;
    params.names = &names;
    params.valueCount = request.valueCount;
    // Points into the request, which must outlive the params and stay unchanged while they are
    // used.
    params.points = request.hasPoints && !request.points.empty() ? request.points.data() : nullptr;
    params.pointValueCount = params.points ? std::int32_t(request.points.size()) : 0;
    return params;
}

bool CModFilterFIRJob::predictLatency(const CModFilterFIRRequest& request, std::int32_t& added) const
{
    added = 0;
    if (!request.designable)
        return true;
    CAudioFilterGenParams params = paramsOf(request);
    std::int32_t latency = 0;
    bool fir = false;
    for (std::uint32_t j = 0; j < request.elements.size(); ++j) {
        // Rows lie end to end: with a valueCount of 5, element 2 reads from value 10.
        params.values = request.values.data() + std::size_t(j) * std::size_t(request.valueCount);
        const CModFilterFIRRequest::Element& e = request.elements[j];
        if (!e.generator->predict(e.designRate, params, latency, fir))
            return false;
    }
    // As build combines them: every generator's latency, once a FIR is there.
    if (fir)
        added = latency + CVendrelChannelFilter::latencyFor(request.firstPartition, request.zeroLatency);
    return true;
}

CModFilterFIRFilter* CModFilterFIRJob::build(const CModFilterFIRRequest& request) const
{
    if (!request.designable)
        return nullptr;
    CAudioFilterGenOutput output;
    CAudioFilterGenParams params = paramsOf(request);
    for (std::uint32_t j = 0; j < request.elements.size(); ++j) {
        params.values = request.values.data() + std::size_t(j) * std::size_t(request.valueCount);
        const CModFilterFIRRequest::Element& e = request.elements[j];
        e.generator->generate(output, e.designRate, params, nullptr);
    }
    // Only plain FIR results are used: no kernel, no denominator.
    const CAudioFilterGenResult* chosen = nullptr;
    std::int32_t accepted = 0;
    for (const CAudioFilterGenResult* r : output.results) {
        if (r->kernel || r->denominator.size() >= 1 || r->numerator.empty())
            continue;
        if (!chosen)
            chosen = r;
        ++accepted;
    }
    // Also reached with no elements at all; null means pass-through.
    if (!chosen)
        return nullptr;
    if (accepted > 1) {
        // Several FIRs would have to be convolved into one; the first is used.
        std::string line = "FIR filter combining was not implemented yet!";
        if (!processName.empty())
            line += " // " + processName;
        logText(line.c_str(), true);
    }
    // The latency comes from the output all generators shared, not from the chosen result. The
    // caller owns the filter.
    auto* filter = new CModFilterFIRFilter(CVendrelBlockSource::heap(), chosen->numerator.data(),
                                           std::int32_t(chosen->numerator.size()), request.firstPartition,
                                           request.zeroLatency, output.latency);
    if (!filter->isReady()) {
        // Memory or an FFT setup ran out: no filter rather than a silent one.
        delete filter;
        std::string line = "FIR filter could not be built";
        if (!processName.empty())
            line += " // " + processName;
        logText(line.c_str(), true);
        return nullptr;
    }
    return filter;
}

} // namespace nrv
