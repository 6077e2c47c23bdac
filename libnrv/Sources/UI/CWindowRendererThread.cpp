#include "UI/CWindowRendererThread.h"

#include "UI/CWindowRenderer.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowRendererThread";
} // namespace

CError* CWindowRendererThread::doJob()
{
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
