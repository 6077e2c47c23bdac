#pragma once

#include <list>
#include <memory>

#include "Wicker/Runtime/INamedObjectsFactory.h"

namespace Wicker::DataModel::Objects {

/// An ordered list of owned factories asked in turn: the first that creates
/// an object (or claims one for destruction) answers.
class CNamedObjectsFactoryAggregate : public virtual Runtime::IClonableNamedObjectsFactory {
public:
  CNamedObjectsFactoryAggregate() = default;
  CNamedObjectsFactoryAggregate(const CNamedObjectsFactoryAggregate& other);
  CNamedObjectsFactoryAggregate& operator=(const CNamedObjectsFactoryAggregate&) = delete;

  /// Appends a clone of factory (null is ignored).
  void Add(const Runtime::IClonableNamedObjectsFactory* factory);
  int GetCount() const { return static_cast<int>(mFactories.size()); }

  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker* consumer) const override;
  bool DestroyObject(void* object, const char* typeId) const override;
  /// Always an iterator (possibly over nothing), owned by the caller.
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override;
  IClonableNamedObjectsFactory* Clone() const override { return new CNamedObjectsFactoryAggregate(*this); }

private:
  std::list<std::unique_ptr<Runtime::IClonableNamedObjectsFactory>> mFactories;
};

} // namespace Wicker::DataModel::Objects
