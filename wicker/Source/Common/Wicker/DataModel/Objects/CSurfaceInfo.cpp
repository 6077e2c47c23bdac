#include "Wicker/DataModel/Objects/CSurfaceInfo.h"

#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::DataModel::Objects {

CSurfaceInfo::CSurfaceInfo(const char* name, const char* comment)
    : CObjectInfo(name, comment, nullptr), mAxisChanged(this, &CSurfaceInfo::OnAxisChanged) {
  ListenToAxes();
}

CSurfaceInfo::CSurfaceInfo(const IConstSurfaceInfo* source)
    : CObjectInfo(static_cast<const IConstObjectInfo*>(source)), mX(source->GetXInfo()), mY(source->GetYInfo()),
      mZ(source->GetZInfo()), mAxisChanged(this, &CSurfaceInfo::OnAxisChanged) {
  if (const Math::IBinaryFunction* surface = source->GetDefaultSurface())
    mDefault.reset(surface->Clone());
  ListenToAxes();
}

CSurfaceInfo::~CSurfaceInfo() {
  mImplicitDefault.reset();
  mDefault.reset();
  StopListeningToAxes();
}

const Math::IBinaryFunction* CSurfaceInfo::GetDefaultSurface() const {
  if (mDefault != nullptr)
    return mDefault.get();
  if (mImplicitDefault == nullptr)
    mImplicitDefault.reset(new Math::CConstantBinaryFunction(mZ.GetDefault()));
  return mImplicitDefault.get();
}

void CSurfaceInfo::SetDefaultSurface(const Math::IBinaryFunction* function) {
  mImplicitDefault.reset();
  Math::IBinaryFunction* copy = function == nullptr ? nullptr : function->Clone();
  mDefault.reset(copy);
  Changed();
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo* source) {
  if (source != this) {
    StopListeningToAxes();
    CopyAll(source);
    mX.CopyFrom(source->GetXInfo());
    mY.CopyFrom(source->GetYInfo());
    mZ.CopyFrom(source->GetZInfo());
    const Math::IBinaryFunction* surface = source->GetDefaultSurface();
    Math::IBinaryFunction* copy = surface == nullptr ? nullptr : surface->Clone();
    mImplicitDefault.reset();
    mDefault.reset(copy);
    ListenToAxes();
  }
  Changed();
}

void CSurfaceInfo::OnAxisChanged() {
  mImplicitDefault.reset();
  Changed();
}

void CSurfaceInfo::ListenToAxes() {
  StopListeningToAxes();
  mX.GetEventProvider()->AddListener(&mAxisChanged);
  mY.GetEventProvider()->AddListener(&mAxisChanged);
  mZ.GetEventProvider()->AddListener(&mAxisChanged);
}

void CSurfaceInfo::StopListeningToAxes() {
  mX.GetEventProvider()->RemoveListener(&mAxisChanged);
  mY.GetEventProvider()->RemoveListener(&mAxisChanged);
  mZ.GetEventProvider()->RemoveListener(&mAxisChanged);
}

} // namespace Wicker::DataModel::Objects
