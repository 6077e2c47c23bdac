#pragma once

#include <memory>

#include "Wicker/DataModel/Objects/ICustomPropertyInit.h"
#include "Wicker/DataModel/TCaptureObject.h"

namespace Wicker::DataModel::Objects {

/// The custom property: its value is any IDynamicPropertyValue, held as an
/// owned clone. With an init factory (not owned), the first write makes and
/// connects the initialiser, and every write then passes a fresh clone
/// through it before it is stored. One thread (no lock).
class CCaptureCustomProperty : public virtual TCaptureObject<IConstCustomPropertyInfo, CCustomPropertyInfo> {
public:
  explicit CCaptureCustomProperty(ICustomPropertyInitFactory* initFactory = nullptr);
  ~CCaptureCustomProperty() override;

  /// Under the lock, stores through the holder as the template does.
  virtual void StoreValue(const IDynamicPropertyValue& value) { SetValueLocked(value); }
  bool HasInitialiser() const { return mInit != nullptr; }

protected:
  void DoSetValue(const IDynamicPropertyValue& value) override;

private:
  ICustomPropertyInitFactory* mInitFactory;
  std::unique_ptr<ICustomPropertyInit> mInit;
};

} // namespace Wicker::DataModel::Objects
