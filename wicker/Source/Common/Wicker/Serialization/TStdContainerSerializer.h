#pragma once

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "Wicker/Core/ICommand.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Serialization {

/// The keys of a stored list: prefix + "Count", and prefix + the position in
/// decimal (from 0, no padding).
inline std::string ListCountKey(const char* prefix) { return std::string(prefix != nullptr ? prefix : "") + "Count"; }
inline std::string ListItemKey(const char* prefix, std::int64_t index) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(index));
  return std::string(prefix != nullptr ? prefix : "") + digits;
}

/// Writes a list of serialisable items: the count as an int, then each item
/// as a nested object under its position key. Every item is written even
/// after a failure; true when all writes were. Short-lived; owns nothing.
template <class TList> class TStdContainerSerializer : public virtual ISerialize {
public:
  TStdContainerSerializer(const TList& list, const char* prefix) : mList(list), mPrefix(prefix) {}

  bool Serialize(IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    bool ok = stream->WriteInt(ListCountKey(mPrefix).c_str(), static_cast<std::int32_t>(mList.size()));
    std::int64_t index = 0;
    for (const auto& item : mList)
      ok = stream->WriteObject(ListItemKey(mPrefix, index++).c_str(), item) && ok;
    return ok;
  }

private:
  const TList& mList;
  const char* mPrefix;
};

/// Brings a list into line with a stored one, by position: existing items are
/// re-read in place, surplus items erased, missing ones made, passed to the
/// initializer and read. On a stream that is not partial a missing count
/// fails and leaves the list as it was, and after one failed read new items
/// are no longer appended. Invoked() tells a missing list entry (the stream
/// never called the adapter) from a failed one.
template <class TItem, class TList> class TStdContainerDeSerializer : public virtual IDeSerialize {
public:
  TStdContainerDeSerializer(TList& list, const char* prefix, Core::TIArgCommand<TItem&>* initializer = nullptr)
      : mList(list), mPrefix(prefix), mInitializer(initializer) {}

  bool Invoked() const { return mInvoked; }

  bool DeSerialize(IReadDataStream* stream) override {
    mInvoked = true;
    if (stream == nullptr)
      return false;
    const bool partial = stream->IsPartial();
    std::int32_t stored = 0;
    bool ok = stream->ReadInt(ListCountKey(mPrefix).c_str(), stored);
    std::int64_t count = stored;
    if (!ok) {
      if (!partial)
        return false;
      count = static_cast<std::int64_t>(mList.size());
    }
    if (count < 0)
      count = 0;
    std::int64_t index = 0;
    auto it = mList.begin();
    for (; it != mList.end() && index < count; ++it, ++index)
      ok = stream->ReadObject(ListItemKey(mPrefix, index).c_str(), *it) && ok;
    if (it != mList.end()) {
      mList.erase(it, mList.end());
    } else {
      // A stored count says nothing about what follows: growth ends at the
      // first item that fails to read (on a partial stream that item is still
      // kept), so a huge count in damaged data costs one lookup, not memory.
      for (; index < count; ++index) {
        const std::string key = ListItemKey(mPrefix, index);
        TItem item;
        if (mInitializer != nullptr)
          mInitializer->Execute(item);
        const bool read = stream->ReadObject(key.c_str(), item);
        ok = read && ok;
        if (ok || partial)
          mList.push_back(item);
        if (!read)
          break;
      }
    }
    return ok || partial;
  }

private:
  bool mInvoked = false;
  TList& mList;
  const char* mPrefix;
  Core::TIArgCommand<TItem&>* mInitializer;
};

} // namespace Wicker::Serialization
