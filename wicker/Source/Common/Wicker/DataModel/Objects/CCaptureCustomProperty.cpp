#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"

namespace Wicker::DataModel::Objects {

CCaptureCustomProperty::CCaptureCustomProperty(ICustomPropertyInitFactory* initFactory) : mInitFactory(initFactory) {}

CCaptureCustomProperty::~CCaptureCustomProperty() = default;

void CCaptureCustomProperty::DoSetValue(const IDynamicPropertyValue& value) {
  if (mInitFactory != nullptr && mInit == nullptr) {
    mInit.reset(mInitFactory->CreateInit());
    if (mInit != nullptr)
      mInit->Connect(GetInfo());
  }
  if (mInit == nullptr) {
    Holder().SetValue(value);
    return;
  }
  IDynamicPropertyValue* copy = value.Clone();
  mInit->Execute(copy);
  // Compare before the holder takes the copy: the old value goes with it.
  const bool changed = !Holder().HasValue() || !copy->Equals(&Holder().GetValue());
  Holder().Take(copy, changed);
}

} // namespace Wicker::DataModel::Objects
