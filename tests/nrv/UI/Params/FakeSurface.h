#pragma once
// A control surface as the controller sees it: a set of selected elements
// (none selected means all are).
#include "UI/Surface/CControlSurfaceExtern.h"

#include <set>

namespace controltest {

class FakeSurface : public nrv::CControlSurfaceExtern {
public:
    static nrv::CObject* create() { return new FakeSurface; }
    bool isElementSelected(nrv::CUIParam*, std::int32_t element) override
    {
        return selected.empty() || selected.count(element) > 0;
    }
    bool isColorizedBands() override { return false; }
    double getPointX(std::int32_t) override { return 0.0; }
    bool getActiveBands(std::int32_t, std::vector<std::int32_t>&, std::vector<std::int32_t>&) override { return false; }
    nrv::CError* updateGraphTracking() override { return nullptr; }
    std::set<std::int32_t> selected;
};

} // namespace controltest
