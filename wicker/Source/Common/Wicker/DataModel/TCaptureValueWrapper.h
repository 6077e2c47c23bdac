#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

#include "Wicker/Core/CCapture.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"

namespace Wicker::DataModel {

/// The conversions between an owner's property type and the data-model
/// value type: parameters are doubles, texts are passed through.
template <class TProperty, class = void> struct TWrappedConversion {
  static double ToValue(TProperty v) { return static_cast<double>(v); }
  /// False when the value cannot be written (NaN into an integer).
  static bool FromValue(double x, TProperty& out) {
    if constexpr (std::is_same_v<TProperty, bool>) {
      // Any number but zero is true; NaN has no truth value and is ignored.
      if (std::isnan(x))
        return false;
      out = x != 0.0;
    } else if constexpr (std::is_floating_point_v<TProperty>) {
      // Rounded to nearest; beyond the type's range it saturates (the bare
      // conversion would be undefined there).
      const double top = static_cast<double>(std::numeric_limits<TProperty>::max());
      out = static_cast<TProperty>(x > top ? top : (x < -top ? -top : x));
    } else {
      // Integers and enumerations: toward zero, saturated; a NaN write is
      // ignored rather than left undefined.
      if (std::isnan(x))
        return false;
      using TInt = std::conditional_t<std::is_enum_v<TProperty>, int, TProperty>;
      const double t = std::trunc(x);
      const double lo = static_cast<double>(std::numeric_limits<TInt>::min());
      const double hi = static_cast<double>(std::numeric_limits<TInt>::max());
      out = static_cast<TProperty>(static_cast<TInt>(t < lo ? lo : (t > hi ? hi : t)));
    }
    return true;
  }
};
template <> struct TWrappedConversion<const char*> {
  static const char* ToValue(const char* v) { return v; }
  static bool FromValue(const char* x, const char*& out) {
    out = x;
    return true;
  }
};

/// A parameter value written to a boolean property: any number but 0.0 and
/// -0.0 is true (NaN, which has no truth value, gives false). For the
/// properties published through accessors rather than a wrapper.
inline bool ParamToBool(double x) {
  return x != 0.0 && !std::isnan(x);
}
/// A parameter value written to an integer property: truncated toward zero
/// (2.9 gives 2, -2.9 gives -2) and saturated; false for NaN, which names no
/// integer and is not written.
inline bool ParamToInt(double x, int& out) {
  return TWrappedConversion<int>::FromValue(x, out);
}

template <class IConstInfo> struct TWrappedKind;
template <> struct TWrappedKind<Objects::IConstParamInfo> {
  using TValue = double;
  static double Default(const Objects::IConstParamInfo& info) { return info.GetDefault(); }
};
template <> struct TWrappedKind<Objects::IConstStringInfo> {
  using TValue = const char*;
  static const char* Default(const Objects::IConstStringInfo& info) { return info.GetDefaultValue(); }
};

/// Presents a property of an owner read-only as a data-model object: every
/// read calls the getter, nothing is copied. The value-changed event and
/// the capture object are the creator's (borrowed, must outlive the wrapper)
/// or, when null, the wrapper's own. The description starts blank; the
/// creator fills it through GetEditableInfo. A null owner reads the
/// description's default. Runs on the owner's thread.
template <class Owner, class IConstInfo, class CInfo, class GetT>
class TConstCaptureValueWrapper : public virtual TIConstCaptureObject<typename TWrappedKind<IConstInfo>::TValue, IConstInfo> {
public:
  using TValue = typename TWrappedKind<IConstInfo>::TValue;
  using TGetter = GetT (Owner::*)() const;

  TConstCaptureValueWrapper(Owner* owner, TGetter getter, Core::IEventProvider* changed, Core::IConstCapture* capture)
      : mOwner(owner), mGetter(getter), mChanged(changed), mCapture(capture) {
    if (mChanged == nullptr) {
      mOwnEvent = std::make_unique<Core::CEventProvider>();
      mChanged = mOwnEvent.get();
    }
    if (mCapture == nullptr) {
      mOwnCapture = std::make_unique<Core::CCapture>();
      mCapture = mOwnCapture.get();
    }
  }
  TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
  TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;

  Core::IEventProvider* GetValueChangedEvent() override { return mChanged; }
  TValue GetValue() const override {
    if (mOwner == nullptr)
      return TWrappedKind<IConstInfo>::Default(mInfo);
    return TWrappedConversion<GetT>::ToValue((mOwner->*mGetter)());
  }
  Core::IEventProvider* GetBeginCaptureEvent() override { return mCapture->GetBeginCaptureEvent(); }
  Core::IEventProvider* GetEndCaptureEvent() override { return mCapture->GetEndCaptureEvent(); }
  bool IsCapturing() const override { return mCapture->IsCapturing(); }
  const IConstInfo* GetInfo() const override { return &mInfo; }
  CInfo& GetEditableInfo() { return mInfo; }

protected:
  Owner* GetOwner() const { return mOwner; }
  /// The own event, or null when the creator supplied one.
  Core::CEventProvider* GetOwnEvent() const { return mOwnEvent.get(); }
  Core::CCapture* GetOwnCapture() const { return mOwnCapture.get(); }

private:
  CInfo mInfo;
  Owner* mOwner;
  TGetter mGetter;
  Core::IEventProvider* mChanged;
  Core::IConstCapture* mCapture;
  std::unique_ptr<Core::CEventProvider> mOwnEvent;
  std::unique_ptr<Core::CCapture> mOwnCapture;
};

/// The writable form: SetValue converts (bool: any number but 0 is true;
/// int and enumerations: toward zero, saturated; NaN into those is ignored;
/// float: rounded) and calls the setter, then fires the own event if the
/// wrapper has one; a supplied event is the owner's to fire. What the
/// setter returns (SetR) is not looked at.
template <class Owner, class IConstInfo, class CInfo, class GetT, class SetT, class SetR = void>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Owner, IConstInfo, CInfo, GetT>,
                             public virtual TICaptureObject<typename TWrappedKind<IConstInfo>::TValue, IConstInfo> {
  using TBase = TConstCaptureValueWrapper<Owner, IConstInfo, CInfo, GetT>;

public:
  using TValue = typename TBase::TValue;
  using TSetter = SetR (Owner::*)(SetT);

  TCaptureValueWrapper(Owner* owner, typename TBase::TGetter getter, TSetter setter, Core::IEventProvider* changed,
                       Core::ICapture* capture)
      : TBase(owner, getter, changed, capture), mSetter(setter),
        mControl(capture != nullptr ? capture : TBase::GetOwnCapture()) {}

  void SetValue(TValue value) override {
    if (TBase::GetOwner() != nullptr) {
      SetT converted{};
      if (TWrappedConversion<SetT>::FromValue(value, converted))
        (TBase::GetOwner()->*mSetter)(converted);
    }
    if (TBase::GetOwnEvent() != nullptr)
      TBase::GetOwnEvent()->Notify();
  }
  void BeginCapture() override { mControl->BeginCapture(); }
  void EndCapture() override { mControl->EndCapture(); }

private:
  TSetter mSetter;
  Core::ICapture* mControl;
};

} // namespace Wicker::DataModel
