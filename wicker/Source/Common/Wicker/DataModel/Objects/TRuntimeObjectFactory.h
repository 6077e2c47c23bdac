#pragma once

#include <cstring>
#include <string>

#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::DataModel::Objects {

/// A named-objects factory that makes one registry class under one name:
/// CreateObject(name, TInterface's id) gives a new object of the stored
/// class id from the objects registry, seen as TInterface (a TObject). A
/// property's metadata holds one per file type ("wav_file_loader" ...).
template <class TObject, class TInterface> class TRuntimeObjectFactory
    : public virtual Runtime::IClonableNamedObjectsFactory {
public:
  /// Both texts are copied; null counts as empty.
  TRuntimeObjectFactory(const char* name, const char* classId)
      : mName(name != nullptr ? name : ""), mClassId(classId != nullptr ? classId : "") {}
  TRuntimeObjectFactory(const TRuntimeObjectFactory& other)
      : INamedObjectsFactory(), IClonableNamedObjectsFactory(), mName(other.mName), mClassId(other.mClassId) {}
  TRuntimeObjectFactory& operator=(const TRuntimeObjectFactory&) = delete;

  /// Null unless name is this factory's name and typeId TInterface's id;
  /// then whatever the registry makes of the class id (null for a class it
  /// does not know). Names and ids compare byte by byte.
  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker*) const override {
    if (!IsMine(typeId) || name == nullptr || mName != name)
      return nullptr;
    return Runtime::CreateObject(mClassId.c_str(), typeId);
  }
  /// True only for TInterface's id; then a given object (one this factory
  /// made) is deleted.
  bool DestroyObject(void* object, const char* typeId) const override {
    if (!IsMine(typeId))
      return false;
    delete static_cast<TObject*>(object);
    return true;
  }
  /// Null: the name is not listed among a metadata's item names.
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override { return nullptr; }
  IClonableNamedObjectsFactory* Clone() const override { return new TRuntimeObjectFactory(*this); }

  const char* GetName() const { return mName.c_str(); }
  const char* GetClassId() const { return mClassId.c_str(); }

private:
  static bool IsMine(const char* typeId) {
    return typeId != nullptr && std::strcmp(typeId, Runtime::TTypeInfo<TInterface>::GetId()) == 0;
  }

  std::string mName;
  std::string mClassId;
};

} // namespace Wicker::DataModel::Objects
