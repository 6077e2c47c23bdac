#pragma once

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/TBaseCaptureObjectLink.h"

namespace Wicker::DataModel::Objects {

/// Copies a text from its source to its target.
class CCaptureStringLink : public TCaptureObjectLink<IConstCaptureString, ICaptureString> {
public:
  explicit CCaptureStringLink(IConstCaptureString* source = nullptr, ICaptureString* target = nullptr) : TCaptureObjectLink(source, target) {}
};

} // namespace Wicker::DataModel::Objects
