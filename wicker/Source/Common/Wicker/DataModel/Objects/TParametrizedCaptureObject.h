#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/DataModel/Objects/CConstantToCaptureParamAdapter.h"

namespace Wicker::DataModel::Objects {

namespace Detail {
// Holds the formula before the capture base is built over its function.
template <class PF> struct TParametrizedFunctionHolder {
  explicit TParametrizedFunctionHolder(PF* function) : mFunction(function) {}
  std::unique_ptr<PF> mFunction;
};
// The root of a parametrized function, whether it hands out a pointer or a
// reference.
template <class R> auto RootOf(R&& root) {
  if constexpr (std::is_pointer_v<std::remove_reference_t<R>>)
    return root;
  else
    return &root;
}
// A curve or surface goes to the formula by pointer or by reference,
// whichever its setter takes.
template <class PF, class V> bool PushFunction(PF& f, const char* name, const V& value) {
  if constexpr (std::is_base_of_v<Math::IBinaryFunction, V>) {
    if constexpr (requires { f.SetBinaryFunctionParameter(name, &value); })
      return f.SetBinaryFunctionParameter(name, &value);
    else
      return f.SetBinaryFunctionParameter(name, value);
  } else {
    if constexpr (requires { f.SetFunctionParameter(name, &value); })
      return f.SetFunctionParameter(name, &value);
    else
      return f.SetFunctionParameter(name, value);
  }
}
} // namespace Detail

/// A read-only data-model object showing a formula with named variables
/// (a curve, a surface or a constant) whose variables follow other objects
/// of the model. PF is the parametrized function (owned; its GetFunction is
/// the shown value, with SetParameterValue, SetFunctionParameter and
/// SetBinaryFunctionParameter taking a name and a number, a curve or a
/// surface (by pointer or by reference) and answering whether the formula
/// has such a variable; Math::TIParametrizedFunction is one).
/// CaptureBase is the object of the kind built over the formula's root
/// (CCaptureCurve, CCaptureSurface, CConstantToCaptureParamAdapter).
///
/// Each bound variable (a THandler) pushes its source's value into the
/// formula when the source changes and then fires the object's value-changed
/// event (only when the formula has that variable). The capture events of
/// the bound sources are counted: begin-capture fires when the first bound
/// source begins, end-capture when the last one ends; the object's own
/// capture flag is not changed by them. Rebinding a variable whose source
/// is capturing gives back that source's capture (so the object does not
/// stay captured for ever). Sources are borrowed and must outlive their
/// binding (Disconnect or destruction). One thread (the skin model's).
template <class PF, class CaptureBase>
class TParametrizedCaptureObject : private Detail::TParametrizedFunctionHolder<PF>,
                                   public CaptureBase,
                                   public virtual Core::IDisconnect {
  using THolder = Detail::TParametrizedFunctionHolder<PF>;

public:
  /// Takes ownership of function (not null); the object's value is its root,
  /// held without ownership.
  explicit TParametrizedCaptureObject(PF* function)
      : THolder(function), CaptureBase(Detail::RootOf(function->GetFunction()), false) {}
  ~TParametrizedCaptureObject() override {
    Disconnect();
    THolder::mFunction.reset();
  }
  TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
  TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;

  /// Binds the number variable name to source (a previous binding of that
  /// name is dropped first; null source: only dropped).
  void ConnectParam(const char* name, IConstCaptureParam& source) { Connect(mParams, name, &source); }
  void ConnectCurve(const char* name, IConstCaptureCurve& source) { Connect(mCurves, name, &source); }
  void ConnectSurface(const char* name, IConstCaptureSurface& source) { Connect(mSurfaces, name, &source); }

  /// Drops every binding; the capture count goes to 0 without an
  /// end-capture notification.
  void Disconnect() override {
    mCaptureCount = 0;
    mParams.clear();
    mCurves.clear();
    mSurfaces.clear();
  }

  PF& GetParametrizedFunction() { return *THolder::mFunction; }
  /// Bound sources now capturing (as counted from their events).
  int GetCaptureCount() const { return mCaptureCount; }
  int GetBindingCount() const { return static_cast<int>(mParams.size() + mCurves.size() + mSurfaces.size()); }

  /// One bound variable: the formula variable name of the owner follows
  /// source. Construction listens to the source's begin-capture, end-capture
  /// and value-changed events (in that order), counts a capture already in
  /// progress and pushes the current value once; destruction stops
  /// listening. TSource is the read-only capture of a parameter, a curve or
  /// a surface, which decides the formula operation that takes the value.
  template <class TSource> class THandler {
  public:
    THandler(const char* name, TParametrizedCaptureObject* owner, TSource* source)
        : mOwner(owner), mName(name), mSource(source), mBegin(this, &THandler::OnBeginCapture),
          mEnd(this, &THandler::OnEndCapture), mChanged(this, &THandler::OnValueChanged) {
      mSource->GetBeginCaptureEvent()->AddListener(&mBegin);
      mSource->GetEndCaptureEvent()->AddListener(&mEnd);
      mSource->GetValueChangedEvent()->AddListener(&mChanged);
      if (mSource->IsCapturing())
        OnBeginCapture();
      OnValueChanged();
    }
    ~THandler() {
      mSource->GetBeginCaptureEvent()->RemoveListener(&mBegin);
      mSource->GetEndCaptureEvent()->RemoveListener(&mEnd);
      mSource->GetValueChangedEvent()->RemoveListener(&mChanged);
    }
    THandler(const THandler&) = delete;
    THandler& operator=(const THandler&) = delete;

    /// Captures of the source this handler counted in its owner and did not
    /// yet see end (0 or more: a source may report begins without ends).
    int GetCaptureCount() const { return mCaptures; }
    /// Gives the counted captures back to the owner (ending its capture when
    /// they were the last).
    void ReleaseCaptures() {
      while (mCaptures > 0)
        OnEndCapture();
    }

  private:
    void OnBeginCapture() {
      ++mCaptures;
      mOwner->CaptureBegan();
    }
    void OnEndCapture() {
      // An end without a counted begin (the source was captured before it
      // was bound and already accounted for, or ends twice) lowers nothing.
      if (mCaptures == 0)
        return;
      --mCaptures;
      mOwner->CaptureEnded();
    }
    void OnValueChanged() {
      if (Push())
        mOwner->NotifyValueChanged();
    }
    // The value goes into every occurrence of the variable; the formula
    // copies curves and surfaces, so nothing here refers to the value.
    bool Push() {
      PF& f = *mOwner->THolder::mFunction;
      if constexpr (std::is_same_v<TSource, IConstCaptureParam>)
        return f.SetParameterValue(mName.c_str(), mSource->GetValue());
      else
        return Detail::PushFunction(f, mName.c_str(), mSource->GetValue());
    }

    TParametrizedCaptureObject* mOwner;
    std::string mName;
    TSource* mSource;
    Core::TCommand<THandler> mBegin;
    Core::TCommand<THandler> mEnd;
    Core::TCommand<THandler> mChanged;
    int mCaptures = 0;
  };

  /// The handler bound to name for the source kind, or null.
  template <class TSource> const THandler<TSource>* GetHandler(const char* name) const {
    const auto& map = MapOf<TSource>();
    auto it = name != nullptr ? map.find(name) : map.end();
    return it != map.end() ? it->second.get() : nullptr;
  }

private:
  template <class TSource> using TMap = std::unordered_map<std::string, std::unique_ptr<THandler<TSource>>>;

  template <class TSource> const TMap<TSource>& MapOf() const {
    if constexpr (std::is_same_v<TSource, IConstCaptureParam>)
      return mParams;
    else if constexpr (std::is_same_v<TSource, IConstCaptureCurve>)
      return mCurves;
    else
      return mSurfaces;
  }

  template <class TSource> void Connect(TMap<TSource>& map, const char* name, TSource* source) {
    if (name == nullptr)
      return;
    // The previous handler goes first, with the captures it counted.
    auto old = map.find(name);
    if (old != map.end()) {
      std::unique_ptr<THandler<TSource>> previous = std::move(old->second);
      map.erase(old);
      previous->ReleaseCaptures();
    }
    if (source == nullptr)
      return;
    auto handler = std::make_unique<THandler<TSource>>(name, this, source);
    map[name] = std::move(handler);
  }
  void CaptureBegan() {
    if (++mCaptureCount == 1)
      this->NotifyBeginCapture();
  }
  void CaptureEnded() {
    if (mCaptureCount == 0)
      return;
    if (--mCaptureCount == 0)
      this->NotifyEndCapture();
  }

  TMap<IConstCaptureParam> mParams;
  TMap<IConstCaptureCurve> mCurves;
  TMap<IConstCaptureSurface> mSurfaces;
  int mCaptureCount = 0;
};

} // namespace Wicker::DataModel::Objects
