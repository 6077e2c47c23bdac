#pragma once

#include <memory>

#include "Wicker/Core/CCharString.h"
#include "Wicker/Serialization/TRuntimeDeSerializer.h"

namespace Wicker::Serialization {

/// A named, shared, owned polymorphic value: "name" as text and "value" as a
/// polymorphic object (CTypeSerializer / TRuntimeDeSerializer). Copies share
/// the object and the initializer (reading in place into one copy changes
/// what every copy sees); the last holder deletes them.
template <class T> class TSerializableNamedTypedPointer : public virtual ISerializable {
public:
  using CInitializer = Core::TIArgCommand<T*>;

  TSerializableNamedTypedPointer() = default;
  TSerializableNamedTypedPointer(const char* n, T* object) : name(n) { SetObject(object); }
  TSerializableNamedTypedPointer(const TSerializableNamedTypedPointer&) = default;
  TSerializableNamedTypedPointer& operator=(const TSerializableNamedTypedPointer&) = default;

  T* GetObject() const { return mObject.get(); }
  CInitializer* GetInitializer() const { return mInitializer.get(); }
  /// Takes ownership; the same pointer again changes nothing.
  void SetObject(T* object) {
    if (object != mObject.get())
      mObject.reset(object);
  }
  void SetInitializer(CInitializer* initializer) {
    if (initializer != mInitializer.get())
      mInitializer.reset(initializer);
  }

  bool Serialize(IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    const bool nameOk = stream->WriteString("name", name.CStr());
    const bool valueOk = stream->WriteObject("value", CTypeSerializer(AsTypeSerializable<T>(mObject.get())));
    return nameOk && valueOk;
  }

  bool DeSerialize(IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    char* text = nullptr;
    const bool nameOk = stream->ReadString("name", text);
    if (nameOk) {
      if (text != nullptr)
        name.Attach(text);
      else
        name = "";
    }
    T* current = mObject.get();
    TRuntimeDeSerializer<T> reader(&current, mInitializer.get());
    const bool valueOk = stream->ReadObject("value", reader);
    T* next = valueOk || stream->IsPartial() ? current : nullptr;
    // A new object replaces the handle; the old one goes with its last copy.
    SetObject(next);
    return (nameOk && valueOk) || stream->IsPartial();
  }

  Core::CCharString name;

private:
  std::shared_ptr<T> mObject;
  std::shared_ptr<CInitializer> mInitializer;
};

} // namespace Wicker::Serialization
