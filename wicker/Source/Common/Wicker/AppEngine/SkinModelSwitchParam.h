#pragma once

// A parameter over a getter and a setter of another object: the switches a
// model element publishes ("<id>.enabled", ".reverse", ".refresh_time_ms",
// "alive", ...). The accessors are held by the parameter itself, so the
// object it reads only has to outlive it (the model destroys both).

#include <functional>

#include "Wicker/DataModel/TCaptureValueWrapper.h"

namespace Wicker::AppEngine::Detail {

template <class T> struct TSwitchAccess {
  std::function<T()> get;
  std::function<void(T)> set;
  T Get() const { return get(); }
  void Set(T value) { set(value); }
};

template <class T> class TSwitchParam
    : private TSwitchAccess<T>,
      public DataModel::TCaptureValueWrapper<TSwitchAccess<T>, DataModel::Objects::IConstParamInfo,
                                             DataModel::Objects::CParamInfo, T, T> {
  using TAccess = TSwitchAccess<T>;
  using TBase = DataModel::TCaptureValueWrapper<TAccess, DataModel::Objects::IConstParamInfo,
                                                DataModel::Objects::CParamInfo, T, T>;

public:
  /// changed: the owner's change event (null: the parameter's own, fired
  /// on every write).
  TSwitchParam(std::function<T()> get, std::function<void(T)> set, Core::IEventProvider* changed)
      : TAccess{std::move(get), std::move(set)},
        TBase(static_cast<TAccess*>(this), &TAccess::Get, &TAccess::Set, changed, nullptr) {}
};

} // namespace Wicker::AppEngine::Detail
