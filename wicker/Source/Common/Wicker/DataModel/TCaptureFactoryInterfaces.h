#pragma once

#include "Wicker/Core/TValueFactoryInterfaces.h"
#include "Wicker/DataModel/CaptureTypes.h"

namespace Wicker::DataModel {

/// The factory family: the capture interfaces of the four object and text
/// kinds, with reads that hand out owned copies (see TIConstValueFactory).
template <class T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValueFactory : public virtual Core::TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture {};

template <class T, class TInfo> class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T> {
public:
  /// The source's own description, owned by it.
  virtual const TInfo* GetInfo() const = 0;
};

template <class T, class TInfo>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, TInfo>,
                               public virtual TICaptureValueFactory<T> {};

using ICaptureCurveFactory = TICaptureObjectFactory<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstCaptureCurveFactory = TIConstCaptureObjectFactory<const Math::IFunction&, Objects::IConstCurveInfo>;
using ICaptureSurfaceFactory = TICaptureObjectFactory<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IConstCaptureSurfaceFactory =
    TIConstCaptureObjectFactory<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using ICaptureStringFactory = TICaptureObjectFactory<const char*, Objects::IConstStringInfo>;
using IConstCaptureStringFactory = TIConstCaptureObjectFactory<const char*, Objects::IConstStringInfo>;
using ICaptureCustomPropertyFactory =
    TICaptureObjectFactory<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
using IConstCaptureCustomPropertyFactory =
    TIConstCaptureObjectFactory<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

} // namespace Wicker::DataModel
