#pragma once

#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::DataModel {

/// A value with a capture state.
template <class T> class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>, public virtual TIConstCaptureValue<T>, public virtual Core::ICapture {};

/// Read side of a data-model value of kind T described by TInfo.
template <class T, class TInfo> class TIConstCaptureObject : public virtual TIConstCaptureValue<T> {
public:
  /// The object's description; owned by the object.
  virtual const TInfo* GetInfo() const = 0;
};

/// Write side.
template <class T, class TInfo>
class TICaptureObject : public virtual TIConstCaptureObject<T, TInfo>, public virtual TICaptureValue<T> {};

} // namespace Wicker::DataModel
