#include "Wicker/Hosting/CProcessorIOMap.h"

#include <algorithm>
#include <numeric>

#include "Wicker/Hosting/StoredLists.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Audio::DSP {

std::int32_t CProcessorIOMap::SSide::GetMapping(std::int32_t index) const {
  if (count < 0 || index < 0 || static_cast<std::size_t>(index) >= map.size())
    return -1;
  return map[static_cast<std::size_t>(index)];
}

void CProcessorIOMap::SSide::SetCount(std::int32_t n) {
  if (n < 0)
    n = -1; // every negative count means automatic
  if (n == count || n > kMaxChannels)
    return;
  const std::int32_t previous = count;
  count = n;
  map.resize(static_cast<std::size_t>(std::max(n, 0)), -1);
  if (previous < 0) {
    // Leaving automatic: each hosted channel starts on the slot channel of
    // its own number.
    std::iota(map.begin(), map.end(), 0);
    reverse = map;
  } else {
    RebuildReverse();
  }
}

void CProcessorIOMap::SSide::SetMapping(std::int32_t index, std::int32_t channel) {
  if (index < 0 || static_cast<std::size_t>(index) >= map.size() || channel < -1 || channel >= kMaxChannels)
    return;
  map[static_cast<std::size_t>(index)] = channel;
  if (channel >= 0 && reverse.size() < static_cast<std::size_t>(channel) + 1)
    reverse.resize(static_cast<std::size_t>(channel) + 1, -1);
  RebuildReverse();
}

void CProcessorIOMap::SSide::RebuildReverse() {
  std::fill(reverse.begin(), reverse.end(), -1);
  const std::size_t used = std::min(map.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < used; ++i) {
    const std::int32_t v = map[i];
    if (v >= 0 && static_cast<std::size_t>(v) < reverse.size())
      reverse[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(i);
  }
}

void CProcessorIOMap::SSide::FitReverse() {
  std::int32_t largest = -1;
  for (std::int32_t v : map)
    largest = std::max(largest, v);
  reverse.assign(static_cast<std::size_t>(largest + 1), -1);
  RebuildReverse();
}

bool CProcessorIOMap::SSide::ReadCount(const Serialization::IReadDataStream& stream, const char* countName,
                                       bool& refused) {
  std::int32_t stored = count;
  if (!stream.ReadInt(countName, stored))
    return false;
  if (stored < -1 || stored > kMaxChannels) {
    refused = true;
    return false;
  }
  count = stored;
  return true;
}

bool CProcessorIOMap::SSide::ReadMap(const Serialization::IReadDataStream& stream, const char* mapName,
                                     const char* prefix, bool& refused) {
  bool ok = true;
  if (count < 0) {
    map.clear();
  } else {
    PluginHost::TStoredListReader<std::int32_t> reader(map, prefix, kMaxChannels, -1);
    ok = stream.ReadObject(mapName, reader);
    if (reader.Refused())
      refused = true;
    // A map always has its count's entries: a list stored with another
    // length is damaged.
    if (map.size() != static_cast<std::size_t>(count)) {
      ok = false;
      map.resize(static_cast<std::size_t>(count), -1);
    }
  }
  for (std::int32_t& v : map) {
    if (v < -1 || v >= kMaxChannels) {
      v = -1;
      refused = true;
    }
  }
  FitReverse();
  return ok;
}

std::int32_t CProcessorIOMap::GetInputMapping(std::int32_t index) const {
  return mInputs.GetMapping(index);
}
std::int32_t CProcessorIOMap::GetOutputMapping(std::int32_t index) const {
  return mOutputs.GetMapping(index);
}
void CProcessorIOMap::SetInputsCount(std::int32_t n) {
  mInputs.SetCount(n);
}
void CProcessorIOMap::SetOutputsCount(std::int32_t n) {
  mOutputs.SetCount(n);
}
void CProcessorIOMap::SetInputMapping(std::int32_t index, std::int32_t channel) {
  mInputs.SetMapping(index, channel);
}
void CProcessorIOMap::SetOutputMapping(std::int32_t index, std::int32_t channel) {
  mOutputs.SetMapping(index, channel);
}

bool CProcessorIOMap::operator==(const CProcessorIOMap& other) const {
  return mInputs == other.mInputs && mOutputs == other.mOutputs && mMuteUnusedChannels == other.mMuteUnusedChannels;
}

bool CProcessorIOMap::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  // The first write's result is not counted, as readers do not count a
  // missing "inputsCount" either.
  stream->WriteInt("inputsCount", mInputs.count);
  bool ok = stream->WriteInt("outputsCount", mOutputs.count);
  if (mInputs.count >= 0)
    ok = stream->WriteObject("inputsMap", PluginHost::TStoredListWriter<std::int32_t>(mInputs.map, "in")) && ok;
  if (mOutputs.count >= 0)
    ok = stream->WriteObject("outputsMap", PluginHost::TStoredListWriter<std::int32_t>(mOutputs.map, "out")) && ok;
  ok = stream->WriteBool("muteUnusedChannels", mMuteUnusedChannels) && ok;
  return ok;
}

bool CProcessorIOMap::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();
  bool refused = false;
  mInputs.ReadCount(*stream, "inputsCount", refused);
  bool ok = mOutputs.ReadCount(*stream, "outputsCount", refused);
  ok = mInputs.ReadMap(*stream, "inputsMap", "in", refused) && ok;
  ok = mOutputs.ReadMap(*stream, "outputsMap", "out", refused) && ok;
  if (!stream->ReadBool("muteUnusedChannels", mMuteUnusedChannels) && !partial)
    mMuteUnusedChannels = false;
  return !refused && (ok || partial);
}

} // namespace Wicker::Audio::DSP
