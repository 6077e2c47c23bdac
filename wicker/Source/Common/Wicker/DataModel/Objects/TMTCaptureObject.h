#pragma once

#include "Wicker/DataModel/TCaptureObject.h"
#include "Wicker/System/CMTEventProvider.h"

namespace Wicker::DataModel::Objects {

/// The thread-safe value object of a kind: thread-safe events and a lock
/// (not owned, shared with the objects that guard the same state) taken by
/// SetValue, SetValueLocked, BeginCapture and EndCapture. Its description is
/// written by its creator before it is shared.
template <class TInfoI, class TInfoC> class TMTCaptureObject : public TCaptureObject<TInfoI, TInfoC, System::CMTEventProvider> {
public:
  explicit TMTCaptureObject(Core::ILock* lock) : TCaptureObject<TInfoI, TInfoC, System::CMTEventProvider>(lock) {}
};

using CMTCaptureParam = TMTCaptureObject<IConstParamInfo, CParamInfo>;
using CMTCaptureString = TMTCaptureObject<IConstStringInfo, CStringInfo>;
using CMTCaptureCurve = TMTCaptureObject<IConstCurveInfo, CCurveInfo>;
using CMTCaptureSurface = TMTCaptureObject<IConstSurfaceInfo, CSurfaceInfo>;
using CMTCaptureCustomProperty = TMTCaptureObject<IConstCustomPropertyInfo, CCustomPropertyInfo>;

} // namespace Wicker::DataModel::Objects
