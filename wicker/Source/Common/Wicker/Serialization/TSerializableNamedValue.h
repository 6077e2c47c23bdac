#pragma once

#include <cstdint>
#include <type_traits>

#include "Wicker/Core/CCharString.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Serialization {

/// How TSerializableNamedValue stores each value type under "value".
template <class T> struct TNamedValueTraits;

template <> struct TNamedValueTraits<int> {
  static bool Write(IWriteDataStream& s, const int& v) { return s.WriteInt("value", v); }
  static bool Read(const IReadDataStream& s, int& v) { return s.ReadInt("value", v); }
  static constexpr bool kPartialAnswersTrue = false;
};

template <> struct TNamedValueTraits<double> {
  static bool Write(IWriteDataStream& s, const double& v) { return s.WriteDouble("value", v); }
  static bool Read(const IReadDataStream& s, double& v) { return s.ReadDouble("value", v); }
  static constexpr bool kPartialAnswersTrue = false;
};

/// Text values are held as framework strings.
template <> struct TNamedValueTraits<Core::CCharString> {
  static bool Write(IWriteDataStream& s, const Core::CCharString& v) { return s.WriteString("value", v.CStr()); }
  static bool Read(const IReadDataStream& s, Core::CCharString& v) {
    char* text = nullptr;
    if (!s.ReadString("value", text))
      return false;
    if (text != nullptr)
      v.Attach(text);
    else
      v = "";
    return true;
  }
  static constexpr bool kPartialAnswersTrue = true;
};

/// A name and a value: "name" as text, then "value" in the value's kind.
/// Reads keep a field as it was when its entry is missing. For int, double and
/// nested objects the read answers true only when both entries were read; for
/// text also when the stream is partial.
template <class T> class TSerializableNamedValue : public virtual ISerializable {
public:
  TSerializableNamedValue() = default;
  TSerializableNamedValue(const char* n, const T& v) : name(n), value(v) {}
  TSerializableNamedValue(const TSerializableNamedValue& other) = default;
  TSerializableNamedValue& operator=(const TSerializableNamedValue& other) = default;

  bool Serialize(IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    const bool nameOk = stream->WriteString("name", name.CStr());
    const bool valueOk = WriteValue(*stream);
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
    const bool valueOk = ReadValue(*stream);
    if (nameOk && valueOk)
      return true;
    return PartialAnswersTrue() && stream->IsPartial();
  }

  Core::CCharString name;
  T value{};

private:
  bool WriteValue(IWriteDataStream& stream) const {
    if constexpr (std::is_base_of_v<ISerialize, T>)
      return stream.WriteObject("value", value);
    else
      return TNamedValueTraits<T>::Write(stream, value);
  }
  bool ReadValue(const IReadDataStream& stream) {
    if constexpr (std::is_base_of_v<IDeSerialize, T>)
      return stream.ReadObject("value", value);
    else
      return TNamedValueTraits<T>::Read(stream, value);
  }
  static constexpr bool PartialAnswersTrue() {
    if constexpr (std::is_base_of_v<IDeSerialize, T>)
      return false;
    else
      return TNamedValueTraits<T>::kPartialAnswersTrue;
  }
};

} // namespace Wicker::Serialization
