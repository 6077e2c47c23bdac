/*
 * Publishes a selector's current index as a writable integer parameter. An unwanted name returns
 * true before anything is allocated.
 */
#include "Wicker/AppEngine/PublishedSwitches.h"

namespace Wicker::AppEngine {

bool PublishSelectedIndex(IPublishTarget& target, const char* id, DataModel::CCustomPropertySelector* selector,
                          int candidateCount) {
  using TIndex = DataModel::TCaptureValueWrapper<DataModel::CCustomPropertySelector, DataModel::Objects::IConstParamInfo,
                                                 DataModel::Objects::CParamInfo, int, int>;
  const std::string name = std::string(id != nullptr ? id : "") + ".selected_index";
  if (!target.IsWanted(name.c_str()))
    return true;
  auto* wrapper = new TIndex(selector, &DataModel::CCustomPropertySelector::GetSelectedIndex,
                             &DataModel::CCustomPropertySelector::Select, nullptr, nullptr);
  DataModel::Objects::CParamInfo& info = wrapper->GetEditableInfo();
  // Fills type, range and default from the row, so the maximum and default set below must come
  // after it. Three candidates give a maximum of 2, none gives -1.
  ApplyPublishedProperty(*FindPublishedProperty("model", "selected_index"), name.c_str(), 0.0, info);
  // The row's maximum stands for "the last candidate".
  info.SetMax(candidateCount > 0 ? candidateCount - 1 : -1);
  info.SetDefault(0.0);
  // Added directly, since PublishParam would fill the description from the row again and lose this
  // maximum.
  return target.AddParam(name.c_str(), wrapper, true);
}

} // namespace Wicker::AppEngine
