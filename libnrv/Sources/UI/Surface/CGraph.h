#pragma once
// Objects a control surface can name by attribute but that no class of the
// editor provides: a response-curve graph ("graph") that glued points would
// follow, and a spectrum container ("spectrum-container") for the level
// read-out. Known by name only, so the surface's references to them never
// resolve and everything that needs them stays inert.
#include "Core/CObject.h"

namespace nrv {

class CGraph : public CObject {
protected:
    CGraph() = default;
};

class CSpectrumContainer : public CObject {
protected:
    CSpectrumContainer() = default;
};

} // namespace nrv
