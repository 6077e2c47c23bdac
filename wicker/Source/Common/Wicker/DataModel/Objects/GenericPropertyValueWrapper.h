#pragma once

#include <cstring>
#include <memory>

#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Math/IFunction.h"
#include "Wicker/Runtime/TTypeInfo.h"
#include "Wicker/Serialization/CTypeSerializer.h"
#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/Serialization/TRuntimeDeSerializer.h"

namespace Wicker::DataModel::Objects {

/// The class ids of the function-valued property values.
template <class F> struct TFunctionPropertyValueIds;
template <> struct TFunctionPropertyValueIds<Math::IFunction> {
  static const char* GetClassId() { return "{60E838D9-DCCA-411A-ACB4-8467D45379C0}"; }
};
template <> struct TFunctionPropertyValueIds<Math::IBinaryFunction> {
  static const char* GetClassId() { return "{07CCE9DC-E06A-43B9-B552-9D297CC5ED98}"; }
};

/// A custom property's value holding a function: a curve's (IFunction) or a
/// surface's (IBinaryFunction). Copies and clones share one holder of the
/// function (thread-safe count; the function itself is not locked), so two
/// values are equal only when they share it, never for equal but separate
/// functions. Stored as one child "object": the function by type (or marked
/// null when empty). The registry creates both by class id as
/// IDynamicPropertyValue (the viriro library's load-time registrations).
template <class F> class GenericPropertyValueWrapper : public virtual IDynamicPropertyValue {
public:
  static const char* GetClassId() { return TFunctionPropertyValueIds<F>::GetClassId(); }

  GenericPropertyValueWrapper() = default;
  /// Holds a clone of function (empty for null).
  explicit GenericPropertyValueWrapper(const F* function)
      : mHolder(function != nullptr ? std::shared_ptr<F>(function->Clone()) : nullptr) {}
  GenericPropertyValueWrapper(const GenericPropertyValueWrapper& other) : mHolder(other.mHolder) {}
  GenericPropertyValueWrapper& operator=(const GenericPropertyValueWrapper&) = delete;

  /// The wrapper for its class id, the held function for F's interface id
  /// (null when empty), null for anything else.
  const void* GetInterface(const char* id) const override {
    if (id == nullptr)
      return nullptr;
    if (std::strcmp(id, GetClassId()) == 0)
      return static_cast<const GenericPropertyValueWrapper*>(this);
    if (std::strcmp(id, Runtime::GetInterfaceIdOf<F>()) == 0)
      return mHolder.get();
    return nullptr;
  }
  void* GetInterface(const char* id) override {
    return const_cast<void*>(static_cast<const GenericPropertyValueWrapper*>(this)->GetInterface(id));
  }
  const char* GetTypeId() const override { return GetClassId(); }

  IDynamicPropertyValue* Clone() const override { return new GenericPropertyValueWrapper(*this); }
  bool Equals(const IDynamicPropertyValue* other) const override {
    if (other == nullptr)
      return false;
    const auto* wrapper = static_cast<const GenericPropertyValueWrapper*>(other->GetInterface(GetClassId()));
    return wrapper != nullptr && wrapper->mHolder == mHolder;
  }

  const F* GetFunction() const { return mHolder.get(); }
  /// How many values share the holder (0 when empty).
  long GetShareCount() const { return mHolder.use_count(); }

  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    Serialization::CTypeSerializer writer(mHolder.get());
    return stream->WriteObject("object", writer);
  }

  /// A partial stream whose stored function has no type updates a copy of
  /// the held one; a stored type always gives a new function of that type.
  /// A failed read keeps the function read so far only on a partial stream.
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    SProbe probe;
    stream->ReadObject("object", probe);
    F* clone = nullptr;
    if (stream->IsPartial() && !probe.isNull && !probe.hasType && mHolder != nullptr)
      clone = mHolder->Clone();
    F* result = clone;
    Serialization::TRuntimeDeSerializer<F> reader(&result);
    const bool done = stream->ReadObject("object", reader);
    if (!done && !stream->IsPartial()) {
      if (result != clone)
        delete result;
      result = nullptr;
    }
    if (clone != nullptr && clone != result)
      delete clone;
    mHolder = result != nullptr ? std::shared_ptr<F>(result) : nullptr;
    return done;
  }

private:
  // What the stored "object" says of itself: null mark and type entry.
  struct SProbe : Serialization::IDeSerialize {
    bool isNull = false;
    bool hasType = false;
    bool DeSerialize(Serialization::IReadDataStream* stream) override {
      if (stream == nullptr)
        return false;
      stream->ReadBool("isNull", isNull);
      char* type = nullptr;
      hasType = stream->ReadString("type", type);
      delete[] type;
      return true;
    }
  };

  std::shared_ptr<F> mHolder;
};

} // namespace Wicker::DataModel::Objects
