#include "Audio/Processes/CModFilterFIRBuilder.h"

namespace nrv {

CModFilterFIRBuilder& CModFilterFIRBuilder::instance()
{
    static CModFilterFIRBuilder builder;
    return builder;
}

CModFilterFIRBuilder::CModFilterFIRBuilder()
{
    // The body waits on the futex word, not on the thread's stop event, so a
    // post from the audio thread wakes it without a lock.
    mThread.start([this] { body(); });
}

CModFilterFIRBuilder::~CModFilterFIRBuilder()
{
    mStop.store(true, std::memory_order_release);
    mSignal.fetch_add(1, std::memory_order_acq_rel);
    mSignal.notify_one();
    mThread.join();
    auto* node = static_cast<CModFilterFIRJob::QueueNode*>(mQueue.popAll());
    while (node) {
        auto* next = static_cast<CModFilterFIRJob::QueueNode*>(node->next.load(std::memory_order_relaxed));
        node->job->queued.store(false, std::memory_order_release);
        node->job->release();
        node = next;
    }
}

void CModFilterFIRBuilder::post(CModFilterFIRJob* job)
{
    if (!job->queued.exchange(true, std::memory_order_acq_rel)) {
        job->addRef();
        mQueue.push(&job->queueNode);
    }
    mSignal.fetch_add(1, std::memory_order_acq_rel);
    // A futex wake: no lock, no allocation.
    mSignal.notify_one();
}

void CModFilterFIRBuilder::body()
{
    while (!mStop.load(std::memory_order_acquire)) {
        const std::uint32_t seen = mSignal.load(std::memory_order_acquire);
        auto* node = static_cast<CModFilterFIRJob::QueueNode*>(mQueue.popAll());
        if (!node) {
            mSignal.wait(seen, std::memory_order_acquire);
            continue;
        }
        while (node) {
            auto* next = static_cast<CModFilterFIRJob::QueueNode*>(node->next.load(std::memory_order_relaxed));
            serve(node->job);
            node = next;
        }
    }
}

void CModFilterFIRBuilder::serve(CModFilterFIRJob* job)
{
    // Cleared first: a snapshot published from now on queues the job again.
    job->queued.store(false, std::memory_order_release);
    while (CVendrelChannelFilter* done = job->handover.collect())
        delete done;
    // A job whose module has gone is only released: its generators are gone too.
    if (job->beginDesign()) {
        if (const CModFilterFIRRequest* request = job->takeFront()) {
            CModFilterFIRFilter* filter = job->build(*request);
            delete job->handover.offer(filter, request->sequence);
            job->markBuilt(request->sequence);
        }
        job->endDesign();
    }
    job->release();
}

} // namespace nrv
