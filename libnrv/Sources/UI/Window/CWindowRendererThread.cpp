#include "UI/Window/CWindowRendererThread.h"

#include "UI/Window/CWindowRenderer.h"

#include <platform/os/Thread.h>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowRendererThread";
} // namespace

CError* CWindowRendererThread::doJob()
{
    // A pool thread started from the UI thread took its name; it is a worker.
    static thread_local bool named = false;
    if (!named) {
        named = true;
        platform::os::setCurrentThreadName("worker-thread");
    }
    CError* error = nullptr;
    bool more = true;
    while (more && !error)
        error = mRenderer.renderNextSector(more);
    // Counted down last: the pass may end (and free this job) once it is 0.
    CError* result = error ? NRV_PASS_ERROR(error) : nullptr;
    mCompletion.finishOne();
    return result;
}

} // namespace nrv
