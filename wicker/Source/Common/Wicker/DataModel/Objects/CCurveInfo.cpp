#include "Wicker/DataModel/Objects/CCurveInfo.h"

#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel::Objects {

CCurveInfo::CCurveInfo(const char* name, const char* comment)
    : CObjectInfo(name, comment, nullptr), mAxisChanged(this, &CCurveInfo::OnAxisChanged) {
  ListenToAxes();
}

CCurveInfo::CCurveInfo(const IConstCurveInfo* source)
    : CObjectInfo(static_cast<const IConstObjectInfo*>(source)), mAxisChanged(this, &CCurveInfo::OnAxisChanged) {
  mX.CopyFrom(source->GetXInfo());
  mY.CopyFrom(source->GetYInfo());
  if (const Math::IFunction* curve = source->GetDefaultCurve())
    mDefault.reset(curve->Clone());
  ListenToAxes();
}

CCurveInfo::~CCurveInfo() {
  mImplicitDefault.reset();
  mDefault.reset();
  StopListeningToAxes();
}

const Math::IFunction* CCurveInfo::GetDefaultCurve() const {
  if (mDefault != nullptr)
    return mDefault.get();
  if (mImplicitDefault == nullptr)
    mImplicitDefault.reset(new Math::CConstantFunction(mY.GetDefault()));
  return mImplicitDefault.get();
}

void CCurveInfo::SetDefaultCurve(const Math::IFunction* function) {
  mImplicitDefault.reset();
  // Clone first: function may be our own default.
  Math::IFunction* copy = function == nullptr ? nullptr : function->Clone();
  mDefault.reset(copy);
  Changed();
}

void CCurveInfo::CopyFrom(const IConstCurveInfo* source) {
  if (source != this) {
    StopListeningToAxes();
    CopyAll(source);
    mX.CopyFrom(source->GetXInfo());
    mY.CopyFrom(source->GetYInfo());
    const Math::IFunction* curve = source->GetDefaultCurve();
    Math::IFunction* copy = curve == nullptr ? nullptr : curve->Clone();
    mImplicitDefault.reset();
    mDefault.reset(copy);
    ListenToAxes();
  }
  Changed();
}

void CCurveInfo::OnAxisChanged() {
  mImplicitDefault.reset();
  Changed();
}

void CCurveInfo::ListenToAxes() {
  StopListeningToAxes();
  mX.GetEventProvider()->AddListener(&mAxisChanged);
  mY.GetEventProvider()->AddListener(&mAxisChanged);
}

void CCurveInfo::StopListeningToAxes() {
  mX.GetEventProvider()->RemoveListener(&mAxisChanged);
  mY.GetEventProvider()->RemoveListener(&mAxisChanged);
}

} // namespace Wicker::DataModel::Objects
