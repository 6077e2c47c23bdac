#pragma once

#include <string>

#include "Wicker/Serialization/IDataHolder.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Serialization {

/// One named entry of a read stream seen as a single value holder, so a
/// value object reads itself from any entry of any stream. Each getter is
/// the stream's read of the same kind under the name; an empty name reads
/// an object from the stream itself. The stream is borrowed.
class CReadDataStreamAttribute : public virtual IReadDataHolder {
public:
  CReadDataStreamAttribute(IReadDataStream& stream, const char* name) : mName(name != nullptr ? name : ""), mStream(stream) {}

  bool IsPartial() const override { return mStream.IsPartial(); }
  bool GetObject(IDeSerialize& reader) const override {
    return mName.empty() ? reader.DeSerialize(&mStream) : mStream.ReadObject(mName.c_str(), reader);
  }
  bool GetBytes(void*& data, std::uint64_t& size) const override { return mStream.ReadData(mName.c_str(), data, size); }
  bool GetBytes(void*& data, std::int32_t& size) const override { return mStream.ReadData(mName.c_str(), data, size); }
  bool GetString(char*& text) const override { return mStream.ReadString(mName.c_str(), text); }
  bool GetDouble(double& value) const override { return mStream.ReadDouble(mName.c_str(), value); }
  bool GetFloat(float& value) const override { return mStream.ReadFloat(mName.c_str(), value); }
  bool GetInt64(std::int64_t& value) const override { return mStream.ReadInt64(mName.c_str(), value); }
  bool GetInt(std::int32_t& value) const override { return mStream.ReadInt(mName.c_str(), value); }
  bool GetBool(bool& value) const override { return mStream.ReadBool(mName.c_str(), value); }
  const Containers::IConstNamedAttributes* GetContext() const override { return mStream.GetContext(); }

private:
  std::string mName;
  IReadDataStream& mStream;
};

} // namespace Wicker::Serialization
