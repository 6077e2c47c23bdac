/*
 * Holds one parameter's type, range, default and unit together with the converter and the position
 * mapper that present its values. A setter stores its value, passes type, minimum or maximum on to
 * the built-in linear mapper, and calls Changed last, so listeners find the description already
 * consistent. Type and number setters stay silent when nothing changes, while the unit, converter
 * and mapper setters announce each call. Copying clones the source's converter and mapper instead
 * of taking over its pointers.
 */
#include "Wicker/DataModel/Objects/CParamInfo.h"

#include <cmath>
#include <cstring>

#include "Wicker/DataModel/Objects/CParamValueToText.h"
#include "Wicker/DataModel/Objects/CopyText.h"

namespace Wicker::DataModel::Objects {

namespace {

// NaN on either side counts as equal, so setting NaN never announces.
bool SameNumber(double a, double b) { return std::isnan(a) || std::isnan(b) || a == b; }

IParamValueToText* CloneOf(const IParamValueToText* converter) {
  return converter == nullptr ? nullptr : converter->Clone();
}
IParamPositionMapper* CloneOf(const IParamPositionMapper* mapper) {
  return mapper == nullptr ? nullptr : mapper->Clone();
}

} // namespace

CParamInfo::CParamInfo(int type, double min, double max, double defaultValue, const char* name, const char* unit,
                       const char* comment, IParamValueToText* valueToText, IParamPositionMapper* mapper,
                       const Runtime::IClonableNamedObjectsFactory* metadata)
    : CObjectInfo(name, comment, metadata), mType(type), mUnit(CopyText(unit)), mMin(min), mMax(max),
      mDefault(defaultValue), mLinear(type, min, max) {
  if (valueToText != nullptr)
    mValueToText.Set(valueToText, true);
  else {
    mValueToText.Set(new CParamValueToText(GetDefaultNumberFormat(type), false, "{value}"), true);
    mBuiltInText = true;
  }
  // The built-in mapper is a member, so it is installed as not owned; an owning holder would try
  // to delete part of this object.
  if (mapper != nullptr)
    mMapper.Set(mapper, true);
  else
    mMapper.Set(&mLinear, false);
}

// The copy takes over mBuiltInText as well, so a later SetType still replaces its cloned number
// converter.
CParamInfo::CParamInfo(const CParamInfo& other)
    : IConstObjectInfo(), IObjectInfo(), IConstParamInfo(), IParamInfo(), CObjectInfo(other), mType(other.mType),
      mUnit(CopyText(other.mUnit)), mMin(other.mMin), mMax(other.mMax), mDefault(other.mDefault),
      mLinear(other.mLinear), mValueToText(CloneOf(other.mValueToText.Get()), true),
      mMapper(CloneOf(other.mMapper.Get()), true), mBuiltInText(other.mBuiltInText) {}

// mBuiltInText keeps its default of false here, so the cloned converter stays in place when the
// type changes later.
CParamInfo::CParamInfo(const IConstParamInfo* source)
    : CObjectInfo(static_cast<const IConstObjectInfo*>(source)), mType(source->GetType()),
      mUnit(CopyText(source->GetUnit())), mMin(source->GetMin()), mMax(source->GetMax()),
      mDefault(source->GetDefault()), mLinear(source->GetType(), source->GetMin(), source->GetMax()),
      mValueToText(CloneOf(source->GetValueToText()), true), mMapper(CloneOf(source->GetPositionMapper()), true) {}

CParamInfo::~CParamInfo() { delete[] mUnit; }

void CParamInfo::SetType(int type) {
  if (type == mType)
    return;
  mType = type;
  mLinear.SetType(type);
  // A description made without a converter and typed afterwards (as the
  // model objects are) shows its numbers as its new type does: an integer
  // parameter never shows "2.00".
  if (mBuiltInText)
    mValueToText.Set(new CParamValueToText(GetDefaultNumberFormat(type), false, "{value}"), true);
  Changed();
}

void CParamInfo::SetUnit(const char* unit) {
  // Copied before the old text is freed, because unit may be the very pointer GetUnit() returned.
  char* copy = CopyText(unit);
  delete[] mUnit;
  mUnit = copy;
  Changed();
}

void CParamInfo::SetMin(double min) {
  if (SameNumber(min, mMin))
    return;
  mMin = min;
  // The linear mapper keeps a range of its own and must have the new minimum before Changed runs,
  // or a listener would map positions with the old one.
  mLinear.SetMin(min);
  Changed();
}

void CParamInfo::SetDefault(double value) {
  if (SameNumber(value, mDefault))
    return;
  mDefault = value;
  Changed();
}

void CParamInfo::SetMax(double max) {
  if (SameNumber(max, mMax))
    return;
  mMax = max;
  mLinear.SetMax(max);
  Changed();
}

// There is no test for an equal pointer: CParamTextEnumValueBuilderString::Rebuild installs the
// same converter again just to have the change announced.
void CParamInfo::SetValueToText(IParamValueToText* converter, bool owned) {
  mValueToText.Set(converter, owned);
  mBuiltInText = false;
  Changed();
}

void CParamInfo::SetPositionMapper(IParamPositionMapper* mapper, bool owned) {
  mMapper.Set(mapper, owned);
  Changed();
}

// Copies without notifying; the callers announce once, after the last field is in place.
void CParamInfo::CopyParamFields(const IConstParamInfo* source) {
  if (source == this)
    return;
  mDefault = source->GetDefault();
  mMax = source->GetMax();
  mLinear.SetMax(mMax);
  mMin = source->GetMin();
  mLinear.SetMin(mMin);
  mType = source->GetType();
  mLinear.SetType(mType);
  char* unit = CopyText(source->GetUnit());
  delete[] mUnit;
  mUnit = unit;
  // Clone before replacing: the source may share our converter or mapper.
  IParamValueToText* converter = CloneOf(source->GetValueToText());
  IParamPositionMapper* mapper = CloneOf(source->GetPositionMapper());
  mValueToText.Set(converter, true);
  mMapper.Set(mapper, true);
  // Only another CParamInfo can say that its converter is the type's own. From any other source
  // the clone counts as chosen and survives type changes.
  const auto* info = dynamic_cast<const CParamInfo*>(source);
  mBuiltInText = info != nullptr && info->mBuiltInText;
}

void CParamInfo::CopyFrom(const IConstParamInfo* source) {
  CopyAll(source);
  CopyParamFields(source);
  Changed();
}

void CParamInfo::CopyWithoutMetadata(const IConstParamInfo* source) {
  if (source != this) {
    // The silent variant keeps listeners from seeing the new name beside the old range; the one
    // Changed below covers everything, and also runs for a copy onto itself.
    CopyNameAndCommentSilently(source);
    CopyParamFields(source);
  }
  Changed();
}

} // namespace Wicker::DataModel::Objects
