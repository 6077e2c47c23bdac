// The ".vstpreset" file: a header, chunks of state and a list of them.
//
// Layout (integers little-endian):
//   0   "VST3"
//   4   int32 format version (1)
//   8   class id, 32 hex digits
//   40  int64 offset of the chunk list
//   48  chunks ("Comp" component state, "Cont" controller state, ...)
//   list: "List", int32 entry count, then per entry the chunk id (4
//         bytes), int64 offset and int64 size.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Processor.h"

namespace platform::vst3 {

class PresetFile {
public:
  static constexpr int32_t kFormatVersion = 1;
  static constexpr int64_t kHeaderSize = 48;
  static constexpr int64_t kListOffsetPosition = 40;
  static constexpr int64_t kEntrySize = 20;
  /// Entries a list may hold; more is refused as a damaged file.
  static constexpr int32_t kMaxEntries = 128;
  /// The extension of preset files.
  static constexpr const char* kExtension = ".vstpreset";

  using ChunkId = char[4];
  static constexpr const char* kComponentState = "Comp";
  static constexpr const char* kControllerState = "Cont";
  static constexpr const char* kMetaInfo = "Info";

  struct Entry {
    char id[4];
    int64_t offset;
    int64_t size;
  };

  /// Works on stream (the caller keeps its reference alive meanwhile).
  explicit PresetFile(IBStream* stream) : mStream(stream) {}

  // Reading.
  /// Reads and checks header and list: magic, class id text, list offset
  /// and every entry inside the stream (no offset or size negative, none
  /// ending beyond it, at most kMaxEntries). False with error set otherwise.
  bool readChunkList(std::string& error);
  const Uid& classId() const { return mClassId; }
  int32_t version() const { return mVersion; }
  const std::vector<Entry>& entries() const { return mEntries; }
  /// The first entry with id; null when there is none.
  const Entry* find(const char* id) const;
  /// A read-only stream over the entry's bytes; one reference for the caller.
  IBStream* openChunk(const Entry& entry) const;
  /// The component's setState with the "Comp" chunk.
  bool restoreComponentState(IComponent* component, std::string& error);
  /// The controller's setComponentState with the "Comp" chunk.
  bool restoreComponentState(IEditController* controller, std::string& error);
  /// The controller's setState with the "Cont" chunk.
  bool restoreControllerState(IEditController* controller, std::string& error);

  // Writing, in this order: header, chunks, list.
  bool writeHeader(const Uid& classId);
  bool storeComponentState(IComponent* component);
  bool storeControllerState(IEditController* controller);
  /// A chunk of given bytes (for example "Info" with XML).
  bool storeChunk(const char* id, const void* bytes, int32_t size);
  /// Writes the list at the end and its offset into the header.
  bool writeChunkList();

  /// The whole save: header, "Comp", "Cont" (when there is a controller and
  /// its getState succeeds), "Info" (when xml is given), list.
  static bool savePreset(IBStream* stream, const Uid& classId, IComponent* component, IEditController* controller,
                         const char* xml = nullptr, int32_t xmlSize = -1);
  /// The whole load: the list is read and checked; the class id must be
  /// classId or one of otherClassIds; then the component's setState, and
  /// with a controller its setComponentState and (when the file has one)
  /// setState with "Cont". False with error set at the first failure.
  static bool loadPreset(IBStream* stream, const Uid& classId, IComponent* component, IEditController* controller,
                         std::span<const Uid> otherClassIds, std::string& error);

private:
  bool beginChunk(Entry& entry, const char* id);
  bool endChunk(Entry& entry);
  bool writeBytes(const void* bytes, int32_t size);
  bool readBytes(void* bytes, int32_t size);

  IBStream* mStream;
  Uid mClassId;
  int32_t mVersion = 0;
  std::vector<Entry> mEntries;
};

} // namespace platform::vst3
