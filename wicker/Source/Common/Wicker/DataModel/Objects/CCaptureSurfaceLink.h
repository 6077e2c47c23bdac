#pragma once

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/TBaseCaptureObjectLink.h"

namespace Wicker::DataModel::Objects {

/// Copies a surface (function copy) from its source to its target.
class CCaptureSurfaceLink : public TCaptureObjectLink<IConstCaptureSurface, ICaptureSurface> {
public:
  explicit CCaptureSurfaceLink(IConstCaptureSurface* source = nullptr, ICaptureSurface* target = nullptr) : TCaptureObjectLink(source, target) {}
};

} // namespace Wicker::DataModel::Objects
