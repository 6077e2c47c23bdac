/*
 * Adds a delivery control face to the value interfaces of five kinds, so that a proxy can be used
 * as the plain value while its owner decides through Update and EnableUpdates when changes reach
 * its listeners. Templates combine the two faces into a read-only and a writable proxy interface
 * for each kind. The type ids declared for these ten interfaces are the keys under which the proxy
 * registry creates and deletes them. The timer variants at the end add a refresh period to the
 * same combinations.
 */
#pragma once

#include "Wicker/DataModel/CaptureTypes.h"

namespace Wicker::DataModel {

/// What every proxy of a value offers its owner (a skin model).
class IProxyValueUpdate {
public:
  /// Delivers to the proxy's listeners what changed in the source since the
  /// last delivery; nothing when nothing is pending.
  virtual void Update() = 0;
  /// False freezes the proxy: no reads from the source, no notifications.
  virtual void EnableUpdates(bool on) = 0;
  // Virtual so that a proxy can be deleted through an interface derived from this one, as the
  // registry does with a proxy face.
  virtual ~IProxyValueUpdate() = default;
};

/// A value object presented on another thread than its source's.
template <class C> class TIConstCaptureObjectProxy : public virtual C, public virtual IProxyValueUpdate {};
// C is the read interface and W the write interface of one kind, such as IConstCaptureParam and
// ICaptureParam. A writable proxy also converts to the read-only proxy of its kind.
template <class C, class W>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<C>, public virtual W {};

using ICaptureParamProxy = TICaptureObjectProxy<IConstCaptureParam, ICaptureParam>;
using IConstCaptureParamProxy = TIConstCaptureObjectProxy<IConstCaptureParam>;
using ICaptureStringProxy = TICaptureObjectProxy<IConstCaptureString, ICaptureString>;
using IConstCaptureStringProxy = TIConstCaptureObjectProxy<IConstCaptureString>;
using ICaptureCurveProxy = TICaptureObjectProxy<IConstCaptureCurve, ICaptureCurve>;
using IConstCaptureCurveProxy = TIConstCaptureObjectProxy<IConstCaptureCurve>;
using ICaptureSurfaceProxy = TICaptureObjectProxy<IConstCaptureSurface, ICaptureSurface>;
using IConstCaptureSurfaceProxy = TIConstCaptureObjectProxy<IConstCaptureSurface>;
using ICaptureCustomPropertyProxy = TICaptureObjectProxy<IConstCaptureCustomProperty, ICaptureCustomProperty>;
using IConstCaptureCustomPropertyProxy = TIConstCaptureObjectProxy<IConstCaptureCustomProperty>;

} // namespace Wicker::DataModel

// The aliases name template instantiations, so code that spells out the same template arguments
// gets the same id.
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureParamProxy, "ICaptureParamProxy",
                         "{A8AA2B66-EB69-4C72-9AC9-37369F16311C}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureParamProxy, "IConstCaptureParamProxy",
                         "{BAC12AE3-7DDA-424B-A108-5576161281A6}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureStringProxy, "ICaptureStringProxy",
                         "{F1B8BEA2-6A67-4A55-8861-D6F8FC80CB85}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureStringProxy, "IConstCaptureStringProxy",
                         "{38FB6757-9CDB-44F1-AAF0-873477AE0819}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureCurveProxy, "ICaptureCurveProxy",
                         "{7DA8231B-9D60-4743-AF67-5D5DF1D40180}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureCurveProxy, "IConstCaptureCurveProxy",
                         "{C4A61C8A-65F0-4933-8949-A12FDCE557FD}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureSurfaceProxy, "ICaptureSurfaceProxy",
                         "{2492DF0E-0252-4F8E-9EBA-88F489CF775E}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureSurfaceProxy, "IConstCaptureSurfaceProxy",
                         "{91338A77-B291-40CF-8C1F-05E09722D0B5}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureCustomPropertyProxy, "ICaptureCustomPropertyProxy",
                         "{2224A92F-9E26-465A-910E-FEF1186B5FF1}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureCustomPropertyProxy, "IConstCaptureCustomPropertyProxy",
                         "{EF6F657A-84DA-4B14-B207-16850C0956A4}")

#include "Wicker/Core/IRefreshTime.h"

namespace Wicker::DataModel {

/// A proxy refreshed by a timer, with its period.
template <class C>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<C>, public virtual Core::IRefreshTime {};
// Both bases lead to TIConstCaptureObjectProxy<C>. Virtual inheritance merges them into one,
// without which a call to Update would be ambiguous.
template <class C, class W>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<C>,
                                  public virtual TICaptureObjectProxy<C, W> {};

} // namespace Wicker::DataModel
