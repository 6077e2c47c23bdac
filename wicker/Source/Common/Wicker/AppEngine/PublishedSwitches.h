#pragma once

#include <cstring>
#include <string>

#include "Wicker/AppEngine/PublishedProperties.h"
#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/DataModel/TConstCaptureObjectSelector.h"

namespace Wicker::AppEngine {

namespace Detail {
template <class M> struct TSetterResult;
template <class R, class C, class A> struct TSetterResult<R (C::*)(A)> {
  using T = R;
};
} // namespace Detail

/// The ".paused" switch of a timer-refreshed proxy published under id: a
/// boolean parameter (0 to 1, named by its own name) over the proxy's
/// IsPaused and SetPaused, with an event of its own that fires on every
/// write. Made only when the target wants "<id>.paused"; an unwanted name
/// is no failure. False when the target refuses the name. The proxy must
/// outlive the switch (the target destroys both together).
template <class TProxy> bool PublishPausedSwitch(IPublishTarget& target, const char* id, TProxy* proxy) {
  const std::string name = std::string(id != nullptr ? id : "") + ".paused";
  if (!target.IsWanted(name.c_str()))
    return true;
  // The parameter proxies answer the new state, the other kinds nothing.
  using TSetResult = typename Detail::TSetterResult<decltype(&TProxy::SetPaused)>::T;
  auto* wrapper = new DataModel::TCaptureValueWrapper<TProxy, DataModel::Objects::IConstParamInfo,
                                                      DataModel::Objects::CParamInfo, bool, bool, TSetResult>(
      proxy, &TProxy::IsPaused, &TProxy::SetPaused, nullptr, nullptr);
  return PublishParam(target, name.c_str(), *FindPublishedProperty("proxy", "paused"), wrapper,
                      wrapper->GetEditableInfo(), true);
}

/// The common "enabled" reader of a switchable model object (a link, a
/// timer ...) published under id: the object is enabled unless the
/// attribute prefix + "enabled" is exactly "false" (absent, "False" or any
/// other text enables); then "<id>.<prefix>enabled" is a boolean parameter
/// ("disabled;enabled", default the state now) over IsEnabled and
/// SetEnabled, reporting through the object's enabled-changed event. Made
/// only when wanted and id is not empty; true when nothing was exposed,
/// else the add's result. The object must outlive the parameter.
template <class TSwitch> bool ExposeEnabled(IPublishTarget& target, const char* id, TSwitch* object,
                                            const Containers::IConstNamedAttributes& attributes,
                                            const char* prefix = nullptr) {
  const std::string word = std::string(prefix != nullptr ? prefix : "") + "enabled";
  const char* text = attributes.GetValue(word.c_str());
  object->SetEnabled(text == nullptr || std::strcmp(text, "false") != 0);
  if (id == nullptr || id[0] == 0)
    return true;
  const std::string name = std::string(id) + "." + word;
  if (!target.IsWanted(name.c_str()))
    return true;
  auto* wrapper = new DataModel::TCaptureValueWrapper<TSwitch, DataModel::Objects::IConstParamInfo,
                                                      DataModel::Objects::CParamInfo, bool, bool>(
      object, &TSwitch::IsEnabled, &TSwitch::SetEnabled, object->GetEnabledChangedEvent(), nullptr);
  return PublishParam(target, name.c_str(), *FindPublishedProperty("model", "enabled"), wrapper,
                      wrapper->GetEditableInfo(), true);
}

/// The selected index of a property selector published under id, as
/// "<id>.selected_index": an integer parameter from -1 (none) to the last
/// candidate, default 0, over GetSelectedIndex and Select. Publish after
/// the candidates are known (the range is taken now). As PublishParam.
bool PublishSelectedIndex(IPublishTarget& target, const char* id, DataModel::CCustomPropertySelector* selector,
                          int candidateCount);

} // namespace Wicker::AppEngine
