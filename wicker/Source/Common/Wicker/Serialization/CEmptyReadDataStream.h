#pragma once

#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Serialization {

/// A stream holding nothing: every read answers false, so a reader given it
/// takes its defaults. It carries the partial flag and the context of the
/// stream it stands in for (a complete stream that lacks an entry resets
/// what the entry would have held; a partial one keeps it).
class CEmptyReadDataStream : public virtual IReadDataStream {
public:
  CEmptyReadDataStream(bool partial, const Containers::IConstNamedAttributes* context)
      : mPartial(partial), mContext(context) {}
  bool IsPartial() const override { return mPartial; }
  bool ReadObject(const char*, IDeSerialize&) const override { return false; }
  bool ReadData(const char*, void*&, std::uint64_t&) const override { return false; }
  bool ReadData(const char*, void*&, std::int32_t&) const override { return false; }
  bool ReadString(const char*, char*&) const override { return false; }
  bool ReadDouble(const char*, double&) const override { return false; }
  bool ReadFloat(const char*, float&) const override { return false; }
  bool ReadInt64(const char*, std::int64_t&) const override { return false; }
  bool ReadInt(const char*, std::int32_t&) const override { return false; }
  bool ReadBool(const char*, bool&) const override { return false; }
  bool ReadDataInto(const char*, void*, std::uint64_t&) const override { return false; }
  const Containers::IConstNamedAttributes* GetContext() const override { return mContext; }

private:
  bool mPartial;
  const Containers::IConstNamedAttributes* mContext;
};

} // namespace Wicker::Serialization
