/*
 * Copies a whole curve description; copying it onto itself alters nothing but still announces a
 * change through Changed.
 */
#include "Wicker/DataModel/Objects/CCurveInfo.h"

namespace Wicker::DataModel::Objects {

CCurveInfo::~CCurveInfo() = default;

void CCurveInfo::CopyFrom(const IConstCurveInfo* source) {
  if (source != this)
    CopyAllFrom(source, {source->GetXInfo(), source->GetYInfo()}, source->GetDefaultCurve());
  Changed();
}

} // namespace Wicker::DataModel::Objects
