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
} // namespace Detail

/// A read-only data-model object showing a formula with named variables
/// (a curve, a surface or a constant) whose variables follow other objects
/// of the model. PF is the parametrized function (owned; its GetFunction is
/// the shown value, with SetParameterValue, SetFunctionParameter and
/// SetBinaryFunctionParameter taking a name and a number, a curve or a
/// surface and answering whether the formula has such a variable).
/// CaptureBase is the object of the kind built over the formula's root
/// (CCaptureCurve, CCaptureSurface, CConstantToCaptureParamAdapter).
///
/// Each bound variable pushes its source's value into the formula when the
/// source changes and then fires the object's value-changed event (only
/// when the formula has that variable). The capture events of the bound
/// sources are counted: begin-capture fires when the first bound source
/// begins, end-capture when the last one ends; the object's own capture
/// flag is not changed by them. Sources are borrowed and must outlive their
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

private:
  // One bound variable: its three listeners live as long as it does.
  template <class TSource> class TBinding {
  public:
    TBinding(TParametrizedCaptureObject* owner, const char* name, TSource* source)
        : mOwner(owner), mName(name), mSource(source), mBegin(this, &TBinding::OnBegin),
          mEnd(this, &TBinding::OnEnd), mChanged(this, &TBinding::OnChanged) {
      mSource->GetBeginCaptureEvent()->AddListener(&mBegin);
      mSource->GetEndCaptureEvent()->AddListener(&mEnd);
      mSource->GetValueChangedEvent()->AddListener(&mChanged);
    }
    ~TBinding() {
      mSource->GetBeginCaptureEvent()->RemoveListener(&mBegin);
      mSource->GetEndCaptureEvent()->RemoveListener(&mEnd);
      mSource->GetValueChangedEvent()->RemoveListener(&mChanged);
    }
    TBinding(const TBinding&) = delete;
    TBinding& operator=(const TBinding&) = delete;

    bool IsSourceCapturing() const { return mSource->IsCapturing(); }
    void OnBegin() { mOwner->CaptureBegan(); }
    void OnEnd() { mOwner->CaptureEnded(); }
    void OnChanged() {
      if (Push())
        mOwner->NotifyValueChanged();
    }

  private:
    // The value goes into every occurrence of the variable; the formula
    // copies curves and surfaces, so nothing here refers to the value.
    bool Push() {
      PF& f = *mOwner->THolder::mFunction;
      if constexpr (std::is_same_v<TSource, IConstCaptureParam>)
        return f.SetParameterValue(mName.c_str(), mSource->GetValue());
      else if constexpr (std::is_same_v<TSource, IConstCaptureCurve>)
        return f.SetFunctionParameter(mName.c_str(), mSource->GetValue());
      else
        return f.SetBinaryFunctionParameter(mName.c_str(), mSource->GetValue());
    }

    TParametrizedCaptureObject* mOwner;
    std::string mName;
    TSource* mSource;
    Core::TCommand<TBinding> mBegin;
    Core::TCommand<TBinding> mEnd;
    Core::TCommand<TBinding> mChanged;
  };
  template <class TSource> using TMap = std::unordered_map<std::string, std::unique_ptr<TBinding<TSource>>>;

  template <class TSource> void Connect(TMap<TSource>& map, const char* name, TSource* source) {
    if (name == nullptr)
      return;
    // A rebound variable keeps its old source's count (the model binds each
    // variable once).
    map.erase(name);
    if (source == nullptr)
      return;
    auto binding = std::make_unique<TBinding<TSource>>(this, name, source);
    TBinding<TSource>* b = binding.get();
    map[name] = std::move(binding);
    if (b->IsSourceCapturing())
      CaptureBegan();
    b->OnChanged();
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
