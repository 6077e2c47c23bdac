#pragma once
// The tags the surface tests create, registered once per program: the
// surface, its layer and a window clock for surfaces set up as views.
#include "NrvTagRegistration.h"
#include "UI/CViewWindowClock.h"
#include "UI/Surface/CControlSurface.h"
#include "UI/Surface/CControlSurfaceLayer.h"

#include <gtest/gtest.h>

namespace surfacetest {

class Clock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new Clock; }
    double windowTime() const override { return 0.0; }
};

inline void registerTags()
{
    static const bool registered = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:control-surface", &nrv::CControlSurface::create, &nrv::CControlSurface::registerClass},
                      {"ui:control-surface-layer", &nrv::CControlSurfaceLayer::create,
                       &nrv::CControlSurfaceLayer::registerClass},
                      {"test:window-clock", &Clock::create, nullptr},
                  }),
                  "");
        return true;
    }();
    (void)registered;
}

} // namespace surfacetest
