/*
 * Moves a plug-in's state between named stream values and either a live plug-in or a held copy. On
 * writing, the component and then the controller each fill a memory stream that is stored as a
 * blob. On reading, blob sizes are checked first and the bytes are handed over in a fixed order,
 * component before controller. The held copy uses the same blob reader, so both paths refuse the
 * same data.
 */
#include "Wicker/Hosting/VST3/VST3PluginState.h"

#include <memory>

#include "platform/vst3/MemoryStream.h"

namespace Wicker::Audio::VST3Host {

using namespace platform::vst3;

namespace {

/// A data value read into memory: null when missing, of another kind or of
/// a size no state may have.
struct CBlob {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint64_t size = 0;
  bool present = false;
};

CBlob ReadBlob(const Serialization::IReadDataStream& stream, const char* name) {
  CBlob blob;
  void* data = nullptr;
  std::uint64_t size = 0;
  if (!stream.ReadData(name, data, size))
    return blob;
  // Ownership is taken before the size test, so a refused block is freed as well. A size of 0 with
  // null data passes and counts as present.
  blob.bytes.reset(static_cast<std::uint8_t*>(data));
  if (size > kMaxVST3StateBytes || (size > 0 && !data))
    return CBlob{};
  blob.size = size;
  blob.present = true;
  return blob;
}

// Uses the component when it is set and otherwise calls the controller unchecked, so one of the
// two must be non-null.
bool WriteStateOf(Serialization::IWriteDataStream& stream, const char* name, IComponent* component,
                  IEditController* controller) {
  auto state = Ptr<MemoryStream>::adopt(MemoryStream::create());
  const tresult result = component ? component->getState(state.get()) : controller->getState(state.get());
  if (result != kResultOk)
    return false;
  const auto& bytes = state->bytes();
  return stream.WriteData(name, bytes.data(), bytes.size());
}

} // namespace

bool WriteVST3PluginState(Serialization::IWriteDataStream& stream, bool bypassed, IComponent* component,
                          IEditController* controller) {
  bool ok = stream.WriteInt(kVST3StateVersion, 1);
  // The write stands left of && so that it runs even after an earlier one failed.
  ok = stream.WriteBool(kVST3StateBypassed, bypassed) && ok;
  if (!component || !WriteStateOf(stream, kVST3StateChunk, component, nullptr))
    return false;
  if (controller) {
    // A controller without a state of its own is no failure.
    WriteStateOf(stream, kVST3StateControllerChunk, nullptr, controller);
  }
  return ok;
}

bool ReadVST3PluginState(const Serialization::IReadDataStream& stream, IComponent* component,
                         IEditController* controller, CVST3StateRead& read) {
  std::int32_t version = 0;
  const bool hasVersion = stream.ReadInt(kVST3StateVersion, version);
  read.hasBypassed = stream.ReadBool(kVST3StateBypassed, read.bypassed);
  const CBlob chunk = ReadBlob(stream, kVST3StateChunk);
  if (chunk.present && chunk.size > 0 && component) {
    auto state = Ptr<MemoryStream>::adopt(MemoryStream::create(chunk.bytes.get(), chunk.size));
    component->setState(state.get());
    // setState may have moved the read position; without the seek the controller would start where
    // the component stopped.
    if (controller && state->seek(0, kIBSeekSet, nullptr) == kResultOk)
      controller->setComponentState(state.get());
  }
  if (controller) {
    const CBlob own = ReadBlob(stream, kVST3StateControllerChunk);
    if (own.present && own.size > 0) {
      auto state = Ptr<MemoryStream>::adopt(MemoryStream::create(own.bytes.get(), own.size));
      controller->setState(state.get());
    }
  }
  // An empty chunk counts as read although it was not handed over, and the results of the setState
  // calls play no part.
  return (hasVersion && read.hasBypassed && chunk.present) || stream.IsPartial();
}

bool CVST3StateData::Serialize(Serialization::IWriteDataStream* stream) const {
  return stream && mData.WriteEntriesTo(*stream);
}

bool CVST3StateData::DeSerialize(Serialization::IReadDataStream* stream) {
  if (!stream)
    return false;
  const bool partial = stream->IsPartial();
  // A value not found is dropped only for a complete stream; a partial one leaves the stored value
  // alone. An oversized blob counts as not found.
  auto keep = [&](const char* name, bool found, auto write) {
    if (found)
      write();
    else if (!partial)
      mData.Remove(name);
    return found;
  };
  std::int32_t version = 0;
  const bool hasVersion = keep(kVST3StateVersion, stream->ReadInt(kVST3StateVersion, version),
                               [&] { mData.WriteInt(kVST3StateVersion, version); });
  bool bypassed = false;
  const bool hasBypassed = keep(kVST3StateBypassed, stream->ReadBool(kVST3StateBypassed, bypassed),
                                [&] { mData.WriteBool(kVST3StateBypassed, bypassed); });
  bool hasChunk = false;
  for (const char* name : {kVST3StateChunk, kVST3StateControllerChunk}) {
    const CBlob blob = ReadBlob(*stream, name);
    const bool found = keep(name, blob.present, [&] { mData.WriteData(name, blob.bytes.get(), blob.size); });
    // Compares pointers, not text, which works because the loop runs over these very constants.
    if (name == kVST3StateChunk)
      hasChunk = found;
  }
  return (hasVersion && hasBypassed && hasChunk) || partial;
}

} // namespace Wicker::Audio::VST3Host
