#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/Serialization/TStdContainerSerializer.h"

namespace Wicker::Audio::PluginHost {

/// The stored lists of the hosting values: a nested object with the count
/// under prefix + "Count" and item i under prefix + i (decimal, from 0). An
/// item is an int32 (WriteInt / ReadInt) or an object with its own Serialize
/// and DeSerialize. Short-lived adapters; the list is not owned.

/// Writes every item even after a failed write; true when all writes were.
template <class T> class TStoredListWriter : public virtual Serialization::ISerialize {
public:
  TStoredListWriter(const std::vector<T>& items, const char* prefix) : mItems(items), mPrefix(prefix) {}

  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    bool ok = stream->WriteInt(Serialization::ListCountKey(mPrefix).c_str(), static_cast<std::int32_t>(mItems.size()));
    for (std::size_t i = 0; i < mItems.size(); ++i) {
      const std::string key = Serialization::ListItemKey(mPrefix, static_cast<std::int64_t>(i));
      if constexpr (std::is_same_v<T, std::int32_t>)
        ok = stream->WriteInt(key.c_str(), mItems[i]) && ok;
      else
        ok = stream->WriteObject(key.c_str(), mItems[i]) && ok;
    }
    return ok;
  }

private:
  const std::vector<T>& mItems;
  const char* mPrefix;
};

/// How a reader treats the list it reads into.
enum class EStoredListMode {
  /// The list takes the stored count: entries present are read again in
  /// place, new ones start as the fill value, and entries whose item is
  /// missing keep what they hold.
  kResize,
  /// The list becomes the stored items alone: it starts empty, and an item
  /// that is missing is left out.
  kReplace,
};

/// Reads a stored list. With its count: a count below 0 or above the limit
/// is refused (false, the list untouched, Refused() true), else the list
/// follows the mode and the result is true when every item was read or the
/// stream is partial. Without its count: on a partial stream the list's
/// present entries are read, but the result is false; on any other stream
/// nothing is read and the result is false. The limit keeps a damaged or
/// hostile count from sizing the list beyond what any real list holds.
template <class T> class TStoredListReader : public virtual Serialization::IDeSerialize {
public:
  TStoredListReader(std::vector<T>& items, const char* prefix, std::int32_t limit, T fill = T(),
                    EStoredListMode mode = EStoredListMode::kResize)
      : mItems(items), mPrefix(prefix), mLimit(limit), mFill(fill), mMode(mode) {}

  bool Refused() const { return mRefused; }

  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    const bool partial = stream->IsPartial();
    std::int32_t count = 0;
    if (!stream->ReadInt(Serialization::ListCountKey(mPrefix).c_str(), count)) {
      if (partial && mMode == EStoredListMode::kResize)
        ReadItems(*stream, partial);
      return false;
    }
    if (count < 0 || count > mLimit) {
      mRefused = true;
      return false;
    }
    if (mMode == EStoredListMode::kReplace)
      mItems.clear();
    mItems.resize(static_cast<std::size_t>(count), mFill);
    return ReadItems(*stream, partial);
  }

private:
  bool ReadItem(const Serialization::IReadDataStream& stream, std::size_t index) {
    const std::string key = Serialization::ListItemKey(mPrefix, static_cast<std::int64_t>(index));
    if constexpr (std::is_same_v<T, std::int32_t>)
      return stream.ReadInt(key.c_str(), mItems[index]);
    else
      return stream.ReadObject(key.c_str(), mItems[index]);
  }

  bool ReadItems(const Serialization::IReadDataStream& stream, bool partial) {
    bool ok = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i) {
      const bool read = ReadItem(stream, i);
      ok = read && ok;
      if (mMode == EStoredListMode::kReplace && read) {
        if (kept != i)
          mItems[kept] = mItems[i];
        ++kept;
      }
    }
    if (mMode == EStoredListMode::kReplace)
      mItems.resize(kept, mFill);
    return ok || partial;
  }

  std::vector<T>& mItems;
  const char* mPrefix;
  std::int32_t mLimit;
  T mFill;
  EStoredListMode mMode;
  bool mRefused = false;
};

} // namespace Wicker::Audio::PluginHost
