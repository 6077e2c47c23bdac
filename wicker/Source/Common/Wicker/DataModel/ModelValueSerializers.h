#pragma once

// The value writers and readers of one model object, as its dynamic object
// offers them (IValueSerialize, IValueSerializable): the object's current
// value stored as the entry "value", a number or a text
// (ModelValueSerializer, ModelValueDeSerializer) or a function object or
// property value in the typed-pointer form (ModelTypedValueSerializer,
// ModelTypedValueDeSerializer). Each keeps a pointer to its object, which
// must outlive it. One thread (the model's).

#include <cmath>
#include <memory>
#include <type_traits>

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::DataModel {

namespace Detail {
// The value type an object of kind TObject answers.
template <class TObject> using TValueOf = decltype(std::declval<const TObject&>().GetValue());
} // namespace Detail

/// Writes a parameter's number or a string's text (a null text as "").
template <class TObject> class ModelValueSerializer : public virtual Serialization::IValueSerialize {
public:
  explicit ModelValueSerializer(const TObject* object) : mObject(object) {}
  bool Serialize(Serialization::IWriteDataStream* stream) override {
    if (stream == nullptr || mObject == nullptr)
      return false;
    if constexpr (std::is_same_v<Detail::TValueOf<TObject>, double>) {
      const double value = mObject->GetValue();
      return stream->WriteDouble("value", value);
    } else {
      const char* text = mObject->GetValue();
      return stream->WriteString("value", text != nullptr ? text : "");
    }
  }

protected:
  const TObject* mObject;
};

/// Writes a curve's, surface's or custom property's value as a typed
/// pointer.
template <class TObject> class ModelTypedValueSerializer : public virtual Serialization::IValueSerialize {
public:
  explicit ModelTypedValueSerializer(const TObject* object) : mObject(object) {}
  bool Serialize(Serialization::IWriteDataStream* stream) override {
    if (stream == nullptr || mObject == nullptr)
      return false;
    using TValue = std::remove_cvref_t<Detail::TValueOf<TObject>>;
    return stream->WriteObject(
        "value", Serialization::CTypeSerializer(Serialization::AsTypeSerializable<TValue>(&mObject->GetValue())));
  }

protected:
  const TObject* mObject;
};

/// Also reads the value back into a writable parameter or string. A
/// missing entry leaves the value on a partial stream (and succeeds); on a
/// complete one the value returns to its description's default and the
/// read fails. A number that is not finite, or an entry of another type,
/// fails and changes nothing.
template <class TObject>
class ModelValueDeSerializer : public ModelValueSerializer<TObject>, public virtual Serialization::IValueSerializable {
public:
  explicit ModelValueDeSerializer(TObject* object) : ModelValueSerializer<TObject>(object), mTarget(object) {}
  bool Serialize(Serialization::IWriteDataStream* stream) override {
    return ModelValueSerializer<TObject>::Serialize(stream);
  }
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr || mTarget == nullptr)
      return false;
    if constexpr (std::is_same_v<Detail::TValueOf<TObject>, double>) {
      double value = 0.0;
      if (stream->ReadDouble("value", value)) {
        if (!std::isfinite(value))
          return false;
        mTarget->SetValue(value);
        return true;
      }
      if (!Missing(*stream))
        return false;
      if (stream->IsPartial())
        return true;
      if (const auto* info = mTarget->GetInfo())
        mTarget->SetValue(info->GetDefault());
      return false;
    } else {
      char* text = nullptr;
      if (stream->ReadString("value", text)) {
        std::unique_ptr<char[]> hold(text);
        mTarget->SetValue(text != nullptr ? text : "");
        return true;
      }
      if (!Missing(*stream))
        return false;
      if (stream->IsPartial())
        return true;
      if (const auto* info = mTarget->GetInfo())
        mTarget->SetValue(info->GetDefaultValue());
      return false;
    }
  }

private:
  // Absent altogether, as opposed to present with another type.
  static bool Missing(const Serialization::IReadDataStream& stream) {
    char* text = nullptr;
    if (stream.ReadString("value", text)) {
      delete[] text;
      return false;
    }
    return true;
  }

  TObject* mTarget;
};

/// Also reads the value back into a writable curve, surface or custom
/// property: the stored object is created by its type through the object
/// registry (a partial stream that only changes the content starts from a
/// copy of the current value) and handed to the object, which keeps its own
/// copy. A missing entry behaves as for ModelValueDeSerializer (the default
/// is the description's default value, when it has one); an unknown type, a
/// stored null or an unreadable content fail and change nothing.
template <class TObject>
class ModelTypedValueDeSerializer : public ModelTypedValueSerializer<TObject>,
                                    public virtual Serialization::IValueSerializable {
public:
  explicit ModelTypedValueDeSerializer(TObject* object) : ModelTypedValueSerializer<TObject>(object), mTarget(object) {}
  bool Serialize(Serialization::IWriteDataStream* stream) override {
    return ModelTypedValueSerializer<TObject>::Serialize(stream);
  }
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr || mTarget == nullptr)
      return false;
    using TValue = std::remove_cvref_t<Detail::TValueOf<TObject>>;
    // Starts from the live value without owning it: the reader copies it
    // before changing anything.
    Core::TOwnershipWithClone<TValue> value(&mTarget->GetValue(), false);
    if (Math::ReadOwnedFunction(*stream, "value", value)) {
      if (value.Get() == nullptr)
        return false;
      if (value.IsOwned())
        mTarget->SetValue(*value.Get());
      return true;
    }
    if (!Missing(*stream))
      return false;
    if (stream->IsPartial())
      return true;
    if (const TValue* fallback = Default())
      mTarget->SetValue(*fallback);
    return false;
  }

private:
  struct CProbe : Serialization::IDeSerialize {
    bool DeSerialize(Serialization::IReadDataStream*) override { return true; }
  };
  static bool Missing(const Serialization::IReadDataStream& stream) {
    CProbe probe;
    return !stream.ReadObject("value", probe);
  }
  auto Default() const {
    const auto* info = mTarget->GetInfo();
    using TValue = std::remove_cvref_t<Detail::TValueOf<TObject>>;
    const TValue* fallback = nullptr;
    if (info != nullptr) {
      if constexpr (std::is_same_v<TValue, Math::IFunction>)
        fallback = info->GetDefaultCurve();
      else if constexpr (std::is_same_v<TValue, Math::IBinaryFunction>)
        fallback = info->GetDefaultSurface();
      else
        fallback = info->GetDefaultValue();
    }
    return fallback;
  }

  TObject* mTarget;
};

} // namespace Wicker::DataModel
