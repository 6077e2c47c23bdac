/*
 * Keeps the saved values of a plug-in that is not there, so they can be written out again later.
 * DeSerialize fills mValues from a stream and Serialize replays it, both using the shared state
 * names as keys. Plug-in data comes either as one chunk or as numbered parameters, and a chunk in
 * the stream keeps the parameters from being read. A partial stream is merged into the held
 * values, while a whole one replaces them.
 */
#include "Wicker/Hosting/VST2/CVSTStateData.h"

#include <memory>

#include "Wicker/Hosting/VST2/VSTStateNames.h"
#include "Wicker/Serialization/CDataBuffer.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Audio::VSTHost {

bool CVSTStateData::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  // In the order the plug-in's own state writes them, so that a state held
  // for a missing plug-in goes back into a song as the plug-in wrote it.
  bool ok = true;
  const auto write = [&](const std::string& name) {
    // A value that is not held is skipped without counting as a failure. WriteTo stands before ok
    // in the condition, so the remaining values are still written after one fails.
    if (const Serialization::CDataBuffer* value = mValues.FindBuffer(name.c_str()))
      ok = value->WriteTo(*stream, name.c_str()) && ok;
  };
  for (const char* name : {kVSTStateVersionName, kVSTStateBypassedName, kVSTStateUniqueIDName, kVSTStateChunkName})
    write(name);
  // The first gap ends the run: with indexes 0, 1 and 3 held, only 0 and 1 are written.
  for (int i = 0; mValues.Contains(VSTStateParamName(i).c_str()); ++i)
    write(VSTStateParamName(i));
  write(kVSTStateProgramNumberName);
  write(kVSTStateProgramNameName);
  return ok;
}

bool CVSTStateData::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();
  // A value is copied when there, removed when a whole stream lacks it.
  auto keep = [&](const char* name, bool found) {
    if (!found && !partial)
      mValues.Remove(name);
    return found;
  };
  // The default gives way to the held version and that to the stream's, so a partial stream
  // without a version is read by the rules of the held one.
  std::int32_t version = kVSTStateVersion;
  mValues.ReadInt(kVSTStateVersionName, version);
  const bool hasVersion = keep(kVSTStateVersionName, stream->ReadInt(kVSTStateVersionName, version));
  if (hasVersion)
    mValues.WriteInt(kVSTStateVersionName, version);
  bool bypassed = false;
  const bool hasBypassed = keep(kVSTStateBypassedName, stream->ReadBool(kVSTStateBypassedName, bypassed));
  if (hasBypassed)
    mValues.WriteBool(kVSTStateBypassedName, bypassed);
  std::int32_t uniqueID = 0;
  const bool hasUniqueID = keep(kVSTStateUniqueIDName, stream->ReadInt(kVSTStateUniqueIDName, uniqueID));
  if (hasUniqueID)
    mValues.WriteInt(kVSTStateUniqueIDName, uniqueID);
  void* chunk = nullptr;
  std::uint64_t chunkSize = 0;
  const bool hasChunk = keep(kVSTStateChunkName, stream->ReadData(kVSTStateChunkName, chunk, chunkSize));
  if (hasChunk) {
    // The buffer from ReadData belongs to this function, and the unique_ptr frees it with delete[]
    // when the block ends. The program name below is handled alike.
    std::unique_ptr<char[]> owned(static_cast<char*>(chunk));
    mValues.WriteData(kVSTStateChunkName, owned.get(), chunkSize);
  }
  // Stays true for version 1, which has no program number or name to demand.
  bool program = true;
  if (version > 1) {
    std::int32_t number = 0;
    const bool hasNumber = keep(kVSTStateProgramNumberName, stream->ReadInt(kVSTStateProgramNumberName, number));
    if (hasNumber)
      mValues.WriteInt(kVSTStateProgramNumberName, number);
    char* name = nullptr;
    const bool hasName = keep(kVSTStateProgramNameName, stream->ReadString(kVSTStateProgramNameName, name));
    if (hasName) {
      std::unique_ptr<char[]> owned(name);
      mValues.WriteString(kVSTStateProgramNameName, owned.get());
    }
    program = hasNumber && hasName;
  }
  // Counts the parameters read and marks where the clean-up starts. With indexes 0 to 4 held and 0
  // to 2 in a whole stream, first ends at 3, and 3 and 4 are removed. With a chunk it stays 0, so
  // the run is removed from its start.
  int first = 0;
  if (!hasChunk) {
    for (;; ++first) {
      const std::string name = VSTStateParamName(first);
      double value = 0.0;
      if (!stream->ReadDouble(name.c_str(), value))
        break;
      mValues.WriteDouble(name.c_str(), value);
    }
  }
  // A whole state replaces the held values: older parameters beyond it go.
  for (int i = first; !partial && mValues.Contains(VSTStateParamName(i).c_str()); ++i)
    mValues.Remove(VSTStateParamName(i).c_str());
  return partial || (hasVersion && hasBypassed && hasUniqueID && program);
}

} // namespace Wicker::Audio::VSTHost
