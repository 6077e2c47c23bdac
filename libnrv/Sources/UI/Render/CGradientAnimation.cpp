/*
 * Drives a pulsing gradient phase from the window clock: setAnimated records the start time and
 * starts listening, and onTimer then derives the phase from the elapsed time on each pass. Turning
 * the flag off leaves the phase alone; the next onTimer sets it back to 0 and stops the listening.
 */
#include "UI/Render/CGradientAnimation.h"

#include <cfloat>
#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CView";
constexpr double kPi = 3.14159265358979323846;

} // namespace

double gradientPhaseAt(double elapsed)
{
    return 0.5 + 0.5 * std::sin(20.0 * elapsed / kPi - kPi / 2);
}

CError* CGradientAnimation::setAnimated(CGradientHost& host, bool animated)
{
    if (animated == mAnimated)
        return nullptr;
    // Stored before the children are told, so after a child's error a repeat of the same value
    // returns early.
    mAnimated = animated;
    if (animated) {
        mStartTime = host.windowClock();
        host.listenRender();
    }
    for (std::int32_t i = 0; i < host.childViewCount(); ++i)
        if (CError* error = host.setChildGradientAnimated(i, animated))
            return NRV_PASS_ERROR(error);
    return nullptr;
}

void CGradientAnimation::onTimer(CGradientHost& host)
{
    if (mAnimated) {
        const double phase = gradientPhaseAt(host.windowClock() - mStartTime);
        // A phase that has not moved is not stored, which spares marking the colour table dirty.
        if (std::fabs(phase - host.gradientPhase()) > DBL_EPSILON)
            host.setGradientPhase(phase);
    } else {
        if (std::fabs(host.gradientPhase()) > DBL_EPSILON)
            host.setGradientPhase(0);
        host.unlistenRender();
    }
    host.invalidate();
}

} // namespace nrv
