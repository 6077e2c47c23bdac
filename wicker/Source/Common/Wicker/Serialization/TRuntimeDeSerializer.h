#pragma once

#include <cstring>
#include <memory>

#include "Wicker/Core/ICommand.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Runtime/TTypeInfo.h"
#include "Wicker/Serialization/CTypeSerializer.h"

namespace Wicker::Serialization {

/// The type id of an object of interface T, or null when it has none (T
/// objects that are not ITypeSerializable cannot be written by type).
template <class T> const ITypeSerializable* AsTypeSerializable(const T* object) {
  if constexpr (std::is_base_of_v<ITypeSerializable, T>)
    return object;
  else
    return dynamic_cast<const ITypeSerializable*>(object);
}

template <class T> IDeSerialize* AsDeSerialize(T* object) {
  if constexpr (std::is_base_of_v<IDeSerialize, T>)
    return object;
  else
    return dynamic_cast<IDeSerialize*>(object);
}

/// Reads one polymorphic object of interface T into *target: an object of
/// the stored type id already there reads its content in place; another id
/// creates a new object through the objects registry (class id, T's
/// interface id), runs the initializer on it, reads it and replaces the
/// target (the old object is not deleted here: its owner releases it). An
/// unknown class id or content that fails to read leaves null. Short-lived.
template <class T> class TRuntimeDeSerializer : public virtual IDeSerialize {
public:
  explicit TRuntimeDeSerializer(T** target, Core::TIArgCommand<T*>* initializer = nullptr)
      : mTarget(target), mInitializer(initializer) {}

  bool DeSerialize(IReadDataStream* stream) override {
    if (mTarget == nullptr || stream == nullptr)
      return false;
    bool isNull = false;
    const bool readNull = stream->ReadBool("isNull", isNull);
    if (readNull && isNull) {
      *mTarget = nullptr;
      return true;
    }
    if (!readNull && !stream->IsPartial())
      return false;
    char* type = nullptr;
    const bool readType = stream->ReadString("type", type);
    std::unique_ptr<char[]> hold(type);
    if (readType && type != nullptr) {
      if (*mTarget != nullptr) {
        const ITypeSerializable* current = AsTypeSerializable<T>(*mTarget);
        const char* currentId = current != nullptr ? current->GetTypeId() : nullptr;
        if (currentId != nullptr && std::strcmp(currentId, type) == 0)
          return ReadInPlace(*stream);
      }
      T* created = static_cast<T*>(Runtime::CreateObject(type, Runtime::GetInterfaceIdOf<T>()));
      IDeSerialize* reader = AsDeSerialize<T>(created);
      if (created == nullptr || reader == nullptr) {
        delete created;
        *mTarget = nullptr;
        return false;
      }
      if (mInitializer != nullptr)
        mInitializer->Execute(created);
      if (!ReadTypedContent(*stream, *reader, type)) {
        delete created;
        *mTarget = nullptr;
        return false;
      }
      *mTarget = created;
      return true;
    }
    if (!stream->IsPartial())
      return false;
    return ReadInPlace(*stream);
  }

private:
  bool ReadInPlace(const IReadDataStream& stream) {
    T* current = *mTarget;
    if (current == nullptr)
      return false;
    const ITypeSerializable* typed = AsTypeSerializable<T>(current);
    IDeSerialize* reader = AsDeSerialize<T>(current);
    if (reader == nullptr)
      return false;
    return ReadTypedContent(stream, *reader, typed != nullptr ? typed->GetTypeId() : nullptr);
  }

  T** mTarget;
  Core::TIArgCommand<T*>* mInitializer;
};

} // namespace Wicker::Serialization
