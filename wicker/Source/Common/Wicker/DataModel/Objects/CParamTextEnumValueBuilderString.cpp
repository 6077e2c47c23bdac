#include "Wicker/DataModel/Objects/CParamTextEnumValueBuilderString.h"

#include <cmath>
#include <climits>

namespace Wicker::DataModel::Objects {

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo* description,
                                                                   IParamValueToText* ordinary)
    : mEnum("", 0), mOrdinary(ordinary), mDescription(description),
      mInfoListener(this, &CParamTextEnumValueBuilderString::OnInfoChanged) {
  if (mDescription == nullptr)
    return;
  if (mOrdinary != nullptr)
    mDescription->SetValueToText(mOrdinary.get(), false);
  mDescription->GetEventProvider()->AddListener(&mInfoListener);
}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString() {
  Disconnect();
}

void CParamTextEnumValueBuilderString::Disconnect() {
  if (mDescription == nullptr)
    return;
  mDescription->GetEventProvider()->RemoveListener(&mInfoListener);
  // The description does not own what this builder installed, and the
  // builder may go first: leave it an owned copy of the same converter
  // rather than a pointer into this object.
  const IParamValueToText* installed = mDescription->GetValueToText();
  if (installed == &mEnum || (installed != nullptr && installed == mOrdinary.get()))
    mDescription->SetValueToText(installed->Clone(), true);
  mDescription = nullptr;
}

void CParamTextEnumValueBuilderString::DoSetValue(const char* text) {
  if (Core::StringEquals()(GetValue(), text))
    return;
  SetText(text);
  Rebuild();
}

int CParamTextEnumValueBuilderString::RoundedMin() const {
  const double min = mDescription->GetMin();
  // A minimum from a skin may be NaN or beyond the int range; the cast of
  // such a value is undefined, so it is brought into range first.
  if (std::isnan(min))
    return 0;
  const double rounded = std::trunc(min >= 0.0 ? min + 0.5 : min - 0.5);
  if (rounded <= static_cast<double>(INT_MIN))
    return INT_MIN;
  if (rounded >= static_cast<double>(INT_MAX))
    return INT_MAX;
  return static_cast<int>(rounded);
}

void CParamTextEnumValueBuilderString::Rebuild() {
  if (mDescription == nullptr)
    return;
  const char* list = GetValue() == nullptr ? "" : GetValue();
  mEnum.SetNames(list, RoundedMin());
  if (*list != '\0' || mOrdinary == nullptr)
    mDescription->SetValueToText(&mEnum, false);
  else
    mDescription->SetValueToText(mOrdinary.get(), false);
}

void CParamTextEnumValueBuilderString::OnInfoChanged() {
  if (mDescription == nullptr)
    return;
  const int first = RoundedMin();
  if (first != mEnum.GetFirstValue())
    mEnum.SetNames(GetValue() == nullptr ? "" : GetValue(), first);
}

} // namespace Wicker::DataModel::Objects
