#pragma once

#include <string>

#include "Wicker/Serialization/IDataHolder.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Serialization {

/// One named entry of a write stream seen as a single value holder; an
/// empty name writes an object into the stream itself. Borrowed stream.
class CWriteDataStreamAttribute : public virtual IWriteDataHolder {
public:
  CWriteDataStreamAttribute(IWriteDataStream& stream, const char* name)
      : mName(name != nullptr ? name : ""), mStream(stream) {}

  bool SetObject(const ISerialize& writer) override {
    return mName.empty() ? writer.Serialize(&mStream) : mStream.WriteObject(mName.c_str(), writer);
  }
  bool SetBytes(const void* data, std::uint64_t size) override { return mStream.WriteData(mName.c_str(), data, size); }
  bool SetString(const char* text) override { return mStream.WriteString(mName.c_str(), text); }
  bool SetDouble(const double& value) override { return mStream.WriteDouble(mName.c_str(), value); }
  bool SetFloat(const float& value) override { return mStream.WriteFloat(mName.c_str(), value); }
  bool SetInt64(const std::int64_t& value) override { return mStream.WriteInt64(mName.c_str(), value); }
  bool SetInt(const std::int32_t& value) override { return mStream.WriteInt(mName.c_str(), value); }
  bool SetBool(const bool& value) override { return mStream.WriteBool(mName.c_str(), value); }

private:
  std::string mName;
  IWriteDataStream& mStream;
};

} // namespace Wicker::Serialization
