/*
 * Passes a request to the owned factories in the order they were added and stops at the first that
 * answers, so an earlier factory hides a later one's object of the same name and type.
 */
#include "Wicker/DataModel/Objects/CNamedObjectsFactoryAggregate.h"

#include "Wicker/Containers/TConstValueIteratorStdMux.h"

namespace Wicker::DataModel::Objects {

CNamedObjectsFactoryAggregate::CNamedObjectsFactoryAggregate(const CNamedObjectsFactoryAggregate& other)
    : INamedObjectsFactory(), IClonableNamedObjectsFactory() {
  // Add clones each factory, so the copy owns instances of its own, in the same order.
  for (const auto& factory : other.mFactories)
    Add(factory.get());
}

void CNamedObjectsFactoryAggregate::Add(const Runtime::IClonableNamedObjectsFactory* factory) {
  if (factory != nullptr)
    mFactories.emplace_back(factory->Clone());
}

void* CNamedObjectsFactoryAggregate::CreateObject(const char* name, const char* typeId,
                                                  System::IThreadInvoker* consumer) const {
  if (name == nullptr || typeId == nullptr)
    return nullptr;
  for (const auto& factory : mFactories)
    if (void* object = factory->CreateObject(name, typeId, consumer))
      return object;
  return nullptr;
}

bool CNamedObjectsFactoryAggregate::DestroyObject(void* object, const char* typeId) const {
  if (typeId == nullptr)
    return false;
  // The creating factory is not remembered: the first one that accepts the object with its type id
  // ends the search.
  for (const auto& factory : mFactories)
    if (factory->DestroyObject(object, typeId))
      return true;
  return false;
}

Containers::IConstValueIterator<const char*>* CNamedObjectsFactoryAggregate::CreateNamesIterator() const {
  auto* mux = new Containers::TConstValueIteratorStdMux<const char*>();
  for (const auto& factory : mFactories)
    mux->Add(factory->CreateNamesIterator());
  return mux;
}

} // namespace Wicker::DataModel::Objects
