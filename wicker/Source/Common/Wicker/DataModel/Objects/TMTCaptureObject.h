#pragma once

#include <cmath>

#include "Wicker/DataModel/TCaptureObject.h"
#include "Wicker/Math/TFunction.h"
#include "Wicker/System/CMTEventProvider.h"

namespace Wicker::DataModel::Objects {

/// The thread-safe value object of a kind: thread-safe events and a lock
/// (not owned, may be null, shared with the objects that guard the same
/// state) taken by SetValue, SetValueLocked, BeginCapture and EndCapture.
/// Listeners run on the writer's thread under that lock. GetValue takes no
/// lock: read a text or object value from another thread only while holding
/// the lock, since a store frees the previous copy. Its description is
/// written by its creator before it is shared.
template <class TInfoI, class TInfoC> class TMTCaptureObject : public TCaptureObject<TInfoI, TInfoC, System::CMTEventProvider> {
public:
  explicit TMTCaptureObject(Core::ILock* lock) : TCaptureObject<TInfoI, TInfoC, System::CMTEventProvider>(lock) {}
};

/// The thread-safe parameter: SetValue clamps to the description's range
/// (NaN and values above the maximum give the maximum, so a blank
/// description, 0 to 0, gives 0); SetValueLocked stores as given. A change
/// of the description leaves the held value as it is.
class CMTCaptureParam : public TMTCaptureObject<IConstParamInfo, CParamInfo> {
public:
  explicit CMTCaptureParam(Core::ILock* lock = nullptr) : TMTCaptureObject(lock) {}

  /// The value x would be stored as under the current range.
  double Clamp(double x) const {
    const double minimum = GetInfo()->GetMin();
    const double maximum = GetInfo()->GetMax();
    if (std::isnan(x))
      return maximum;
    const double raised = x < minimum ? minimum : x;
    return raised > maximum ? maximum : raised;
  }

protected:
  void DoSetValue(double value) override { Holder().SetValue(Clamp(value)); }
};

/// The thread-safe text: keeps its own copy; a null text is a value of its
/// own, different from "". Writing the current text again stores nothing
/// (and allocates nothing) but still fires the value-set event.
class CMTCaptureString : public TMTCaptureObject<IConstStringInfo, CStringInfo> {
public:
  explicit CMTCaptureString(Core::ILock* lock = nullptr) : TMTCaptureObject(lock) {}

  /// Stores the text through the holder (no lock, no value-set event;
  /// notifies value-changed on a change).
  virtual void StoreText(const char* text) { Holder().SetValue(text); }

protected:
  void DoSetValue(const char* text) override {
    if (Core::StringEquals()(GetValue(), text))
      return;
    StoreText(text);
  }
};

/// The thread-safe curve: starts as an owned copy of the identity (y = x).
class CMTCaptureCurve : public TMTCaptureObject<IConstCurveInfo, CCurveInfo> {
public:
  explicit CMTCaptureCurve(Core::ILock* lock = nullptr) : TMTCaptureObject(lock) {
    Holder().Assign(Math::TFunction<Math::FunctionsLibrary::Identity>::GetInstance().Clone(), true);
  }
};

using CMTCaptureSurface = TMTCaptureObject<IConstSurfaceInfo, CSurfaceInfo>;
using CMTCaptureCustomProperty = TMTCaptureObject<IConstCustomPropertyInfo, CCustomPropertyInfo>;

} // namespace Wicker::DataModel::Objects
