/*
 * Copies a whole surface description through one CopyAllFrom call, then calls Changed() once, even
 * for a self-copy.
 */
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"

namespace Wicker::DataModel::Objects {

CSurfaceInfo::~CSurfaceInfo() = default;

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo* source) {
  if (source != this)
    CopyAllFrom(source, {source->GetXInfo(), source->GetYInfo(), source->GetZInfo()}, source->GetDefaultSurface());
  Changed();
}

} // namespace Wicker::DataModel::Objects
