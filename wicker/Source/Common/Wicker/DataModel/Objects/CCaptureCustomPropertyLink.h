#pragma once

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/TBaseCaptureObjectLink.h"

namespace Wicker::DataModel::Objects {

/// Copies a custom property value (the target keeps a clone) from its source to its target.
class CCaptureCustomPropertyLink : public TCaptureObjectLink<IConstCaptureCustomProperty, ICaptureCustomProperty> {
public:
  explicit CCaptureCustomPropertyLink(IConstCaptureCustomProperty* source = nullptr, ICaptureCustomProperty* target = nullptr) : TCaptureObjectLink(source, target) {}
};

} // namespace Wicker::DataModel::Objects
