#pragma once
// One job of a render pass on a pooled worker thread: draws the renderer's
// dirty sectors until none is left, then reports to the pass's completion
// count, which the user-interface thread waits on with a condition variable
// (never spinning: a machine with two processors keeps both for drawing).
// Source position: libnrv/Sources/UI/CWindowRendererThread.
#include "Core/CWorkerThread.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace nrv {

class CWindowRenderer;

/// The jobs of one pass still running; the pass waits until it reaches 0.
struct CRenderCompletion {
    std::mutex lock;
    std::condition_variable done;
    std::int32_t running = 0;

    void finishOne()
    {
        std::lock_guard<std::mutex> hold(lock);
        if (--running == 0)
            done.notify_all();
    }
    void waitAll()
    {
        std::unique_lock<std::mutex> hold(lock);
        done.wait(hold, [this] { return running <= 0; });
    }
};

class CWindowRendererThread : public CWorkerThread {
public:
    CWindowRendererThread(CWindowRenderer& renderer, CRenderCompletion& completion)
        : mRenderer(renderer), mCompletion(completion)
    {
    }
    CError* doJob() override;

private:
    CWindowRenderer& mRenderer;
    CRenderCompletion& mCompletion;
};

} // namespace nrv
