#pragma once

#include <cstdint>

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::Serialization {

/// One typed value slot, read side. Getters answer true only for a value of
/// exactly their kind (no conversion) and leave their argument untouched
/// otherwise. Texts and byte blocks come back as new[] copies the caller
/// delete[]s. One thread at a time.
class IReadDataHolder {
public:
  virtual bool IsPartial() const = 0;
  virtual bool GetObject(IDeSerialize& reader) const = 0;
  virtual bool GetBytes(void*& data, std::uint64_t& size) const = 0;
  virtual bool GetBytes(void*& data, std::int32_t& size) const = 0;
  virtual bool GetString(char*& text) const = 0;
  virtual bool GetDouble(double& value) const = 0;
  virtual bool GetFloat(float& value) const = 0;
  virtual bool GetInt64(std::int64_t& value) const = 0;
  virtual bool GetInt(std::int32_t& value) const = 0;
  virtual bool GetBool(bool& value) const = 0;
  virtual const Containers::IConstNamedAttributes* GetContext() const = 0;
  virtual ~IReadDataHolder() = default;
};

/// Write side: each setter replaces the held value.
class IWriteDataHolder {
public:
  virtual bool SetObject(const ISerialize& writer) = 0;
  virtual bool SetBytes(const void* data, std::uint64_t size) = 0;
  virtual bool SetString(const char* text) = 0;
  virtual bool SetDouble(const double& value) = 0;
  virtual bool SetFloat(const float& value) = 0;
  virtual bool SetInt64(const std::int64_t& value) = 0;
  virtual bool SetInt(const std::int32_t& value) = 0;
  virtual bool SetBool(const bool& value) = 0;
  virtual ~IWriteDataHolder() = default;
};

class IReadWriteDataHolder : public virtual IReadDataHolder, public virtual IWriteDataHolder {};

} // namespace Wicker::Serialization
