#pragma once

#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DSize.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"

namespace Wicker::DataModel {

/// The member accessors of the two-integer structures (size, point,
/// vector): first is width or x, second is height or y.
inline int ReadFirstMember(const Core::C2DSize& s) { return s.GetWidth(); }
inline int ReadSecondMember(const Core::C2DSize& s) { return s.GetHeight(); }
inline void WriteFirstMember(Core::C2DSize& s, int v) { s.SetWidth(v); }
inline void WriteSecondMember(Core::C2DSize& s, int v) { s.SetHeight(v); }
inline int ReadFirstMember(const Core::C2DPoint& s) { return s.GetX(); }
inline int ReadSecondMember(const Core::C2DPoint& s) { return s.GetY(); }
inline void WriteFirstMember(Core::C2DPoint& s, int v) { s.SetX(v); }
inline void WriteSecondMember(Core::C2DPoint& s, int v) { s.SetY(v); }
inline int ReadFirstMember(const Core::C2DVector& s) { return s.GetX(); }
inline int ReadSecondMember(const Core::C2DVector& s) { return s.GetY(); }
inline void WriteFirstMember(Core::C2DVector& s, int v) { s.SetX(v); }
inline void WriteSecondMember(Core::C2DVector& s, int v) { s.SetY(v); }

/// Presents one member of an owner's structure property read-only as a
/// parameter: every read calls the getter and the member accessor. Events,
/// capture and description as in TConstCaptureValueWrapper.
template <class Owner, class IConstInfo, class CInfo, class Struct, class GetT>
class TConstCaptureValueSubStructWrapper
    : public virtual TIConstCaptureObject<typename TWrappedKind<IConstInfo>::TValue, IConstInfo> {
public:
  using TValue = typename TWrappedKind<IConstInfo>::TValue;
  using TGetter = Struct (Owner::*)() const;
  using TMemberGetter = GetT (*)(const Struct&);

  TConstCaptureValueSubStructWrapper(Owner* owner, TGetter getter, TMemberGetter memberGetter,
                                     Core::IEventProvider* changed, Core::IConstCapture* capture)
      : mOwner(owner), mMemberGetter(memberGetter), mGetter(getter), mChanged(changed), mCapture(capture) {
    if (mChanged == nullptr) {
      mOwnEvent = std::make_unique<Core::CEventProvider>();
      mChanged = mOwnEvent.get();
    }
    if (mCapture == nullptr) {
      mOwnCapture = std::make_unique<Core::CCapture>();
      mCapture = mOwnCapture.get();
    }
  }
  TConstCaptureValueSubStructWrapper(const TConstCaptureValueSubStructWrapper&) = delete;
  TConstCaptureValueSubStructWrapper& operator=(const TConstCaptureValueSubStructWrapper&) = delete;

  Core::IEventProvider* GetValueChangedEvent() override { return mChanged; }
  TValue GetValue() const override {
    if (mOwner == nullptr)
      return TWrappedKind<IConstInfo>::Default(mInfo);
    return TWrappedConversion<GetT>::ToValue(mMemberGetter((mOwner->*mGetter)()));
  }
  Core::IEventProvider* GetBeginCaptureEvent() override { return mCapture->GetBeginCaptureEvent(); }
  Core::IEventProvider* GetEndCaptureEvent() override { return mCapture->GetEndCaptureEvent(); }
  bool IsCapturing() const override { return mCapture->IsCapturing(); }
  const IConstInfo* GetInfo() const override { return &mInfo; }
  CInfo& GetEditableInfo() { return mInfo; }

protected:
  Owner* GetOwner() const { return mOwner; }
  TGetter GetGetter() const { return mGetter; }
  Core::CEventProvider* GetOwnEvent() const { return mOwnEvent.get(); }
  Core::CCapture* GetOwnCapture() const { return mOwnCapture.get(); }

private:
  CInfo mInfo;
  Owner* mOwner;
  TMemberGetter mMemberGetter;
  TGetter mGetter;
  Core::IEventProvider* mChanged;
  Core::IConstCapture* mCapture;
  std::unique_ptr<Core::CEventProvider> mOwnEvent;
  std::unique_ptr<Core::CCapture> mOwnCapture;
};

/// The writable form: SetValue reads the whole structure, replaces the one
/// member (converted as in TCaptureValueWrapper: toward zero, saturated,
/// NaN ignored) and writes the structure back, then fires the own event if
/// the wrapper has one.
template <class Owner, class IConstInfo, class CInfo, class Struct, class GetT, class SetT>
class TCaptureValueSubStructWrapper
    : public TConstCaptureValueSubStructWrapper<Owner, IConstInfo, CInfo, Struct, GetT>,
      public virtual TICaptureObject<typename TWrappedKind<IConstInfo>::TValue, IConstInfo> {
  using TBase = TConstCaptureValueSubStructWrapper<Owner, IConstInfo, CInfo, Struct, GetT>;

public:
  using TValue = typename TBase::TValue;
  using TSetter = void (Owner::*)(const Struct&);
  using TMemberSetter = void (*)(Struct&, SetT);

  TCaptureValueSubStructWrapper(Owner* owner, typename TBase::TGetter getter, TSetter setter,
                                typename TBase::TMemberGetter memberGetter, TMemberSetter memberSetter,
                                Core::IEventProvider* changed, Core::ICapture* capture)
      : TBase(owner, getter, memberGetter, changed, capture), mMemberSetter(memberSetter), mSetter(setter),
        mControl(capture != nullptr ? capture : TBase::GetOwnCapture()) {}

  void SetValue(TValue value) override {
    if (Owner* owner = TBase::GetOwner()) {
      SetT converted{};
      if (TWrappedConversion<SetT>::FromValue(value, converted)) {
        Struct whole = (owner->*TBase::GetGetter())();
        mMemberSetter(whole, converted);
        (owner->*mSetter)(whole);
      }
    }
    if (TBase::GetOwnEvent() != nullptr)
      TBase::GetOwnEvent()->Notify();
  }
  void BeginCapture() override { mControl->BeginCapture(); }
  void EndCapture() override { mControl->EndCapture(); }

private:
  TMemberSetter mMemberSetter;
  TSetter mSetter;
  Core::ICapture* mControl;
};

} // namespace Wicker::DataModel
