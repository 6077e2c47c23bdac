#pragma once

#include "Wicker/Core/ILock.h"
#include "Wicker/Core/TValue.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"

namespace Wicker::DataModel {

/// The value type, equality and default of each kind, by description.
template <class TInfo> struct TCaptureKind;

template <> struct TCaptureKind<Objects::IConstParamInfo> {
  using TValueType = double;
  using TEquals = Core::ParamFloatEquals;
  static double Default(const Objects::IConstParamInfo& info) { return info.GetDefault(); }
};
template <> struct TCaptureKind<Objects::IConstStringInfo> {
  using TValueType = const char*;
  using TEquals = Core::StringEquals;
  static const char* Default(const Objects::IConstStringInfo& info) { return info.GetDefaultValue(); }
};
template <> struct TCaptureKind<Objects::IConstCurveInfo> {
  using TValueType = const Math::IFunction&;
  using TEquals = Core::ObjectIdentityEquals;
  static const Math::IFunction& Default(const Objects::IConstCurveInfo& info) { return *info.GetDefaultCurve(); }
};
template <> struct TCaptureKind<Objects::IConstSurfaceInfo> {
  using TValueType = const Math::IBinaryFunction&;
  using TEquals = Core::ObjectIdentityEquals;
  static const Math::IBinaryFunction& Default(const Objects::IConstSurfaceInfo& info) {
    return *info.GetDefaultSurface();
  }
};
template <> struct TCaptureKind<Objects::IConstCustomPropertyInfo> {
  using TValueType = const Objects::IDynamicPropertyValue&;
  using TEquals = Core::ObjectEquals;
  static const Objects::IDynamicPropertyValue& Default(const Objects::IConstCustomPropertyInfo& info) {
    return *info.GetDefaultValue();
  }
};

/// The generic data-model object: a description, an observable value and a
/// capture state. SetValue runs DoSetValue (the kind's hook) and then the
/// value-set event, every time; the value-changed event fires only on a real
/// change. The optional lock (not owned) serialises SetValue, SetValueLocked,
/// BeginCapture and EndCapture, with listeners running under it on the
/// calling thread; reads never lock. Without a lock: one thread.
template <class TInfoI, class TInfoC, class TEvents = Core::CEventProvider>
class TCaptureObject : public virtual TICaptureObject<typename TCaptureKind<TInfoI>::TValueType, TInfoI> {
public:
  using TValueType = typename TCaptureKind<TInfoI>::TValueType;
  using THolder = Core::TValue<TValueType, TEvents, typename TCaptureKind<TInfoI>::TEquals>;

  /// The value starts as the description's default (one notification, no
  /// listener yet).
  explicit TCaptureObject(Core::ILock* lock = nullptr) : mLock(lock) {
    mValue.SetValue(TCaptureKind<TInfoI>::Default(mInfo));
  }
  TCaptureObject(const TCaptureObject&) = delete;
  TCaptureObject& operator=(const TCaptureObject&) = delete;
  ~TCaptureObject() override = default;

  TValueType GetValue() const override { return mValue.GetValue(); }
  void SetValue(TValueType value) override {
    Core::CScopedLock hold(mLock);
    DoSetValue(value);
    mSetEvent.Notify();
  }
  /// Stores through the holder, bypassing DoSetValue and the value-set event.
  virtual void SetValueLocked(TValueType value) {
    Core::CScopedLock hold(mLock);
    mValue.SetValue(value);
  }

  Core::IEventProvider* GetValueChangedEvent() override { return mValue.GetValueChangedEvent(); }
  /// Notified after every SetValue, changed or not.
  Core::IEventProvider* GetValueSetEvent() { return &mSetEvent; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginEvent; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndEvent; }
  bool IsCapturing() const override { return mCapturing; }
  void BeginCapture() override {
    Core::CScopedLock hold(mLock);
    if (mCapturing)
      return;
    mCapturing = true;
    mBeginEvent.Notify();
  }
  void EndCapture() override {
    Core::CScopedLock hold(mLock);
    if (!mCapturing)
      return;
    mCapturing = false;
    mEndEvent.Notify();
  }

  const TInfoI* GetInfo() const override { return &mInfo; }
  /// The writable description, for the object's creator.
  TInfoC& GetEditableInfo() { return mInfo; }

protected:
  /// The assignment hook; the template hands the value to the holder.
  virtual void DoSetValue(TValueType value) { mValue.SetValue(value); }
  THolder& Holder() { return mValue; }
  Core::ILock* GetLock() const { return mLock; }
  /// The events fired directly, for objects whose value or capture state
  /// comes from elsewhere (formula objects); the capture flag is untouched.
  void NotifyValueChanged() { mValue.GetEvents().Notify(); }
  void NotifyBeginCapture() { mBeginEvent.Notify(); }
  void NotifyEndCapture() { mEndEvent.Notify(); }

private:
  TInfoC mInfo;
  THolder mValue;
  TEvents mSetEvent;
  TEvents mBeginEvent;
  TEvents mEndEvent;
  bool mCapturing = false;
  Core::ILock* mLock;
};

} // namespace Wicker::DataModel
