#pragma once
// The tags the surface tests create, registered once per program: the
// surface, its layer, a window clock for surfaces set up as views, a ruler
// and a surface that records its pointer moves, a colour swatch, an axis
// range, a value list and an event counter.
#include "NrvTagRegistration.h"
#include "UI/Resources/CColorSwatch.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CValueList.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Surface/CControlSurface.h"
#include "UI/Surface/CControlSurfaceLayer.h"
#include "UI/Ruler/CSurfaceRuler.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace surfacetest {

class Clock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new Clock; }
    double windowTime() const override { return 0.0; }
};

/// A ruled scale beside a surface: "is-vertical" says its way; it keeps
/// the range it was given.
class Ruler : public nrv::CObject, public nrv::CSurfaceRuler {
public:
    static nrv::CObject* create() { return new Ruler; }
    bool isRulerVertical() const override { return getAttrBool(nrv::CTextString("is-vertical")); }
    void setRuledRange(double s, double e) override { start = s, end = e; }
    double start = -1.0, end = -1.0;
};

/// A surface that keeps where it was asked to move the pointer.
class PointerSurface : public nrv::CControlSurface {
public:
    static nrv::CObject* create() { return new PointerSurface; }
    void movePointerTo(double x, double y) override { moves.push_back({x, y}); }
    std::vector<std::pair<double, double>> moves;
};

/// Counts the notices it listens to (handler "count").
class EventProbe : public nrv::CObject {
public:
    static nrv::CObject* create() { return new EventProbe; }
    static void registerClass(nrv::CClassRecord& record)
    {
        record.addEvent("count", [](nrv::CObject* o) -> nrv::CError* {
            ++static_cast<EventProbe*>(o)->count;
            return nullptr;
        });
    }
    int count = 0;
};

inline void registerTags()
{
    static const bool registered = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:control-surface", &nrv::CControlSurface::create, &nrv::CControlSurface::registerClass},
                      {"ui:control-surface-layer", &nrv::CControlSurfaceLayer::create,
                       &nrv::CControlSurfaceLayer::registerClass},
                      {"test:window-clock", &Clock::create, nullptr},
                      {"test:ruler", &Ruler::create, nullptr},
                      {"test:color-swatch", &nrv::CColorSwatch::create, nullptr},
                      {"test:min-max", &nrv::CMinMax::create, &nrv::CMinMax::registerClass},
                      {"test:value-list", &nrv::CValueList::create, &nrv::CValueList::registerClass},
                      {"test:event-probe", &EventProbe::create, &EventProbe::registerClass},
                      {"test:pointer-surface", &PointerSurface::create, &nrv::CControlSurface::registerClass},
                  }),
                  "");
        return true;
    }();
    (void)registered;
}

} // namespace surfacetest
