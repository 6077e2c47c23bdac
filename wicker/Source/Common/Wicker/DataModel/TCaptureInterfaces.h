#pragma once

#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::DataModel {

/// Read side of a data-model value of kind T described by TInfo.
template <class T, class TInfo> class TIConstCaptureObject : public virtual Core::TIConstValue<T> {
public:
  virtual const TInfo* GetInfo() const = 0;
};

/// Write side.
template <class T, class TInfo>
class TICaptureObject : public virtual TIConstCaptureObject<T, TInfo>, public virtual Core::TIValue<T> {};

} // namespace Wicker::DataModel
