#pragma once

#include <string>

#include <angelscript.h>

#include "Wicker/Serialization/IDataStream.h"

namespace AngelScript {
class CScriptDictionary;
}

namespace Wicker::AngelScriptEngine {

/// Named values as the entries of a script dictionary (key = the value's
/// name): bool as bool; 32- and 64-bit integers as 64-bit integers; float
/// and double as double; texts as "string"; byte blocks as "string" holding
/// their standard base64 (with "=" padding); nested objects as "dictionary@"
/// handles to nested dictionaries of the same form. A missing key, or an
/// entry the dictionary cannot give as the asked type, reads false and leaves
/// the target as it was.
///
/// Short-lived, on the thread that runs the script; the dictionary is not
/// owned and must outlive the stream.
class CASDictionaryReadDataStream : public virtual Serialization::IReadDataStream {
public:
  CASDictionaryReadDataStream(AngelScript::asIScriptEngine* engine, const AngelScript::CScriptDictionary* dictionary);

  /// False: the dictionary holds a whole state.
  bool IsPartial() const override { return false; }
  bool ReadObject(const char* name, Serialization::IDeSerialize& object) const override;
  /// Malformed base64 gives a null block (size unchanged, or 0 for the 32-bit
  /// form) and still true: the entry was found.
  bool ReadData(const char* name, void*& data, std::uint64_t& size) const override;
  bool ReadData(const char* name, void*& data, std::int32_t& size) const override;
  bool ReadString(const char* name, char*& text) const override;
  bool ReadDouble(const char* name, double& value) const override;
  bool ReadFloat(const char* name, float& value) const override;
  bool ReadInt64(const char* name, std::int64_t& value) const override;
  bool ReadInt(const char* name, std::int32_t& value) const override;
  bool ReadBool(const char* name, bool& value) const override;
  /// Needed size 0 for an empty or malformed text.
  bool ReadDataInto(const char* name, void* buffer, std::uint64_t& size) const override;
  const Containers::IConstNamedAttributes* GetContext() const override { return nullptr; }

private:
  bool GetText(const char* name, std::string& text) const;

  AngelScript::asIScriptEngine* mEngine;
  const AngelScript::CScriptDictionary* mDictionary;
  int mStringTypeId;
  int mDictionaryHandleTypeId;
};

class CASDictionaryWriteDataStream : public virtual Serialization::IWriteDataStream {
public:
  CASDictionaryWriteDataStream(AngelScript::asIScriptEngine* engine, AngelScript::CScriptDictionary* dictionary);

  /// Stores the nested dictionary only when the object's Serialize answers
  /// true.
  bool WriteObject(const char* name, const Serialization::ISerialize& object) override;
  bool WriteData(const char* name, const void* data, std::uint64_t size) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteInt64(const char* name, const std::int64_t& value) override;
  bool WriteInt(const char* name, const std::int32_t& value) override;
  bool WriteBool(const char* name, const bool& value) override;
  const Containers::IConstNamedAttributes* GetContext() const override { return nullptr; }

private:
  AngelScript::asIScriptEngine* mEngine;
  AngelScript::CScriptDictionary* mDictionary;
  int mStringTypeId;
  int mDictionaryHandleTypeId;
};

} // namespace Wicker::AngelScriptEngine
