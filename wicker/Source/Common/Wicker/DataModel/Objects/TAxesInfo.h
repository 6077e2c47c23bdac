#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"

namespace Wicker::DataModel::Objects {

/// What curve and surface descriptions share: N axis descriptions, the last
/// one the value axis, and a default function. The default is an explicit
/// clone, else a TConstant of the value axis default, made lazily by a reader
/// and dropped when an axis or the default changes. Any change of an axis
/// announces a change of the description, once. Readers and writers on one
/// thread.
///
/// The derived description implements TInterface with the axis and default
/// helpers below, under its own names.
template <class TInterface, class TFunction, class TConstant, std::size_t N>
class TAxesInfo : public CObjectInfo, public virtual TInterface {
public:
  using TAxisSources = std::array<const IConstParamInfo*, N>;

  TAxesInfo& operator=(const TAxesInfo&) = delete;

protected:
  TAxesInfo(const char* name, const char* comment)
      : CObjectInfo(name, comment, nullptr), mAxisChanged(this, &TAxesInfo::OnAxisChanged) {
    ListenToAxes();
  }

  /// source, the axes and the source's default (may be null) of one source
  /// description; an implicit default of the source becomes explicit.
  TAxesInfo(const IConstObjectInfo* source, const TAxisSources& axes, const TFunction* defaultFunction)
      : CObjectInfo(source), mAxisChanged(this, &TAxesInfo::OnAxisChanged) {
    for (std::size_t i = 0; i < N; ++i)
      mAxes[i].CopyFrom(axes[i]);
    if (defaultFunction != nullptr)
      mDefault.reset(defaultFunction->Clone());
    ListenToAxes();
  }

  ~TAxesInfo() override {
    mImplicitDefault.reset();
    mDefault.reset();
    StopListeningToAxes();
  }

  CParamInfo& Axis(std::size_t i) { return mAxes[i]; }
  const CParamInfo& Axis(std::size_t i) const { return mAxes[i]; }

  const TFunction* DefaultFunction() const {
    if (mDefault != nullptr)
      return mDefault.get();
    if (mImplicitDefault == nullptr)
      mImplicitDefault.reset(new TConstant(mAxes[N - 1].GetDefault()));
    return mImplicitDefault.get();
  }

  /// Keeps a clone (none for null).
  void SetDefaultFunction(const TFunction* function) {
    mImplicitDefault.reset();
    // Clone first: function may be our own default.
    TFunction* copy = function == nullptr ? nullptr : function->Clone();
    mDefault.reset(copy);
    Changed();
  }

  /// CopyFrom for a source other than this description: everything of the
  /// source, its axes and its default (may be null). Announces no change.
  void CopyAllFrom(const IConstObjectInfo* source, const TAxisSources& axes, const TFunction* defaultFunction) {
    StopListeningToAxes();
    CopyAll(source);
    for (std::size_t i = 0; i < N; ++i)
      mAxes[i].CopyFrom(axes[i]);
    TFunction* copy = defaultFunction == nullptr ? nullptr : defaultFunction->Clone();
    mImplicitDefault.reset();
    mDefault.reset(copy);
    ListenToAxes();
  }

private:
  void OnAxisChanged() {
    mImplicitDefault.reset();
    Changed();
  }

  void ListenToAxes() {
    StopListeningToAxes();
    for (CParamInfo& axis : mAxes)
      axis.GetEventProvider()->AddListener(&mAxisChanged);
  }

  void StopListeningToAxes() {
    for (CParamInfo& axis : mAxes)
      axis.GetEventProvider()->RemoveListener(&mAxisChanged);
  }

  std::array<CParamInfo, N> mAxes;
  Core::TCommand<TAxesInfo> mAxisChanged;
  std::unique_ptr<TFunction> mDefault;
  mutable std::unique_ptr<TFunction> mImplicitDefault;
};

} // namespace Wicker::DataModel::Objects
