#pragma once

// How function objects store the function objects they hold: each one as a
// typed pointer ("isNull", "type", its content under the encoded content
// name), and lists of doubles as a count and one entry per element.

#include <cstdint>
#include <vector>

#include "Wicker/Core/TOwnershipWithClone.h"
#include "Wicker/Serialization/CTypeSerializer.h"
#include "Wicker/Serialization/TRuntimeDeSerializer.h"
#include "Wicker/Serialization/TStdContainerSerializer.h"

namespace Wicker::Math {

/// The most elements a stored list may announce: a larger count (or a
/// negative one) is refused before anything is allocated.
constexpr std::int32_t kMaxStoredListCount = 1 << 16;

/// Writes one held function (or the empty pointer) under name.
inline bool WriteTypedFunction(Serialization::IWriteDataStream& stream, const char* name,
                               const Serialization::ITypeSerializable* object) {
  return stream.WriteObject(name, Serialization::CTypeSerializer(object));
}

/// Reads a typed pointer into *slot (the pointer-slot reader: the same type
/// reads in place, another type creates a new object the caller then owns,
/// the object previously in the slot is never deleted here). False when the
/// entry is missing or its read failed.
template <class T> bool ReadTypedFunction(const Serialization::IReadDataStream& stream, const char* name, T*& slot) {
  Serialization::TRuntimeDeSerializer<T> reader(&slot);
  return stream.ReadObject(name, reader);
}

/// Reads a typed pointer into an owning wrapper. A wrapper that does not own
/// its object never has it changed: a partial stream that only updates the
/// content starts from a clone. On success the wrapper owns the result (or
/// is empty for a stored null) and the result is true; on failure (entry
/// missing or unreadable) it keeps what it had and the result is false.
template <class T>
bool ReadOwnedFunction(const Serialization::IReadDataStream& stream, const char* name,
                       Core::TOwnershipWithClone<T>& wrapper) {
  class CReader : public Serialization::IDeSerialize {
  public:
    explicit CReader(Core::TOwnershipWithClone<T>& w) : mWrapper(w) {}
    bool DeSerialize(Serialization::IReadDataStream* nested) override {
      if (nested == nullptr)
        return false;
      T* start = nullptr;
      T* clone = nullptr;
      if (mWrapper.IsOwned()) {
        // Owned objects were created non-const by their reader or builder.
        start = const_cast<T*>(mWrapper.Get());
      } else if (mWrapper.Get() != nullptr && nested->IsPartial()) {
        bool isNull = false;
        const bool hasNull = nested->ReadBool("isNull", isNull);
        char* type = nullptr;
        const bool hasType = nested->ReadString("type", type);
        delete[] type;
        if (!hasType && !(hasNull && isNull))
          start = clone = mWrapper.Get()->Clone();
      }
      T* result = start;
      Serialization::TRuntimeDeSerializer<T> reader(&result);
      if (!reader.DeSerialize(nested)) {
        if (clone != nullptr && clone != mWrapper.Get())
          delete clone;
        return false;
      }
      if (result != mWrapper.Get() || !mWrapper.IsOwned()) {
        if (clone != nullptr && result != clone)
          delete clone;
        mWrapper.Set(result, true);
      }
      return true;
    }

  private:
    Core::TOwnershipWithClone<T>& mWrapper;
  };
  CReader reader(wrapper);
  return stream.ReadObject(name, reader);
}

/// Writes a list of doubles: element + "Count", then element + index.
class CDoubleListWriter : public Serialization::ISerialize {
public:
  CDoubleListWriter(const std::vector<double>& values, const char* element) : mValues(values), mElement(element) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    bool ok = stream->WriteInt(Serialization::ListCountKey(mElement).c_str(), static_cast<std::int32_t>(mValues.size()));
    for (std::size_t i = 0; i < mValues.size(); ++i)
      ok = stream->WriteDouble(Serialization::ListItemKey(mElement, static_cast<std::int64_t>(i)).c_str(), mValues[i]) && ok;
    return ok;
  }

private:
  const std::vector<double>& mValues;
  const char* mElement;
};

/// Reads a list of doubles: a stored count resizes the list (new elements
/// 0.0), then every element present is read. A count above
/// kMaxStoredListCount or below 0 is refused and the list kept. Without a
/// count a partial stream reads the current elements; the result is then
/// false, as for a complete stream.
class CDoubleListReader : public Serialization::IDeSerialize {
public:
  CDoubleListReader(std::vector<double>& values, const char* element) : mValues(values), mElement(element) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    std::int32_t count = 0;
    const bool hasCount = stream->ReadInt(Serialization::ListCountKey(mElement).c_str(), count);
    if (hasCount) {
      if (count < 0 || count > kMaxStoredListCount)
        return false;
      mValues.resize(static_cast<std::size_t>(count), 0.0);
    } else if (!stream->IsPartial()) {
      return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < mValues.size(); ++i)
      ok = stream->ReadDouble(Serialization::ListItemKey(mElement, static_cast<std::int64_t>(i)).c_str(), mValues[i]) && ok;
    if (!hasCount)
      return false;
    return ok || stream->IsPartial();
  }

private:
  std::vector<double>& mValues;
  const char* mElement;
};

} // namespace Wicker::Math
