/*
 * Declares two interface templates that add Core::IDisconnect to the capture-object interfaces,
 * then gives short names to their instances and to those of the timer-proxy templates. The const
 * wrapper carries the read side and the other one adds TICaptureObject to it, so a writable
 * wrapper can be passed where a const one of the same types is expected. There is no behaviour
 * here, only types.
 */
#pragma once

// The forms in which value objects reach a skin model besides the plain
// kind interfaces: wrappers (which the model disconnects with the others)
// and the timer-refreshed proxies of each kind.

#include "Wicker/Core/IEnable.h"
#include "Wicker/DataModel/IProxyValueUpdate.h"

namespace Wicker::DataModel {

// The bases are virtual so that a class reaching one of them by a second virtual path still holds
// a single copy, and converting to it stays unambiguous.
template <class T, class TInfo> class TIConstCaptureObjectWrapper : public virtual TIConstCaptureObject<T, TInfo>,
                                                                    public virtual Core::IDisconnect {};
// A class that combines this with the const wrapper of the same T and TInfo shares one IDisconnect
// base through both; wrappers with different arguments are unrelated types.
template <class T, class TInfo> class TICaptureObjectWrapper : public virtual TICaptureObject<T, TInfo>,
                                                               public virtual TIConstCaptureObjectWrapper<T, TInfo> {};

using IConstCaptureParamWrapper = TIConstCaptureObjectWrapper<double, Objects::IConstParamInfo>;
using ICaptureParamWrapper = TICaptureObjectWrapper<double, Objects::IConstParamInfo>;
using IConstCaptureCurveWrapper = TIConstCaptureObjectWrapper<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstCaptureStringWrapper = TIConstCaptureObjectWrapper<const char*, Objects::IConstStringInfo>;
using ICaptureStringWrapper = TICaptureObjectWrapper<const char*, Objects::IConstStringInfo>;
using IConstCaptureSurfaceWrapper =
    TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;

using IConstCaptureParamTimerProxy = TIConstCaptureObjectTimerProxy<IConstCaptureParam>;
using ICaptureParamTimerProxy = TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam>;
using IConstCaptureCurveTimerProxy = TIConstCaptureObjectTimerProxy<IConstCaptureCurve>;
using ICaptureCurveTimerProxy = TICaptureObjectTimerProxy<IConstCaptureCurve, ICaptureCurve>;
using IConstCaptureStringTimerProxy = TIConstCaptureObjectTimerProxy<IConstCaptureString>;
using ICaptureStringTimerProxy = TICaptureObjectTimerProxy<IConstCaptureString, ICaptureString>;
using IConstCaptureSurfaceTimerProxy = TIConstCaptureObjectTimerProxy<IConstCaptureSurface>;
using ICaptureSurfaceTimerProxy = TICaptureObjectTimerProxy<IConstCaptureSurface, ICaptureSurface>;
using IConstCaptureCustomPropertyTimerProxy = TIConstCaptureObjectTimerProxy<IConstCaptureCustomProperty>;
using ICaptureCustomPropertyTimerProxy = TICaptureObjectTimerProxy<IConstCaptureCustomProperty, ICaptureCustomProperty>;

} // namespace Wicker::DataModel
