/*
 * Reads and writes preset files: a header, the chunks, and a list that gives each chunk's id,
 * offset and size. Saving runs forward through header, component state, controller state and XML,
 * then writes the list and patches its offset into the header. Loading goes the other way:
 * readChunkList checks the header and list and fills mEntries, and the restore methods look up a
 * chunk there and hand it over as a stream of its own. All of them share the one cursor of
 * mStream, so the order of calls matters when writing.
 */
#include "platform/vst3/PresetFile.h"

#include <cstring>

#include "platform/vst3/MemoryStream.h"

namespace platform::vst3 {

namespace {
// Stores the lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
// The unsigned copy keeps the shifts well defined for negative values.
void putInt32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<uint8_t>(u >> (8 * i));
  }
}
void putInt64(uint8_t* p, int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) {
    p[i] = static_cast<uint8_t>(u >> (8 * i));
  }
}
int32_t getInt32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) {
    // Widened before the shift, because a plain uint8_t would be promoted to int and a top byte of
    // 0x80 or more would reach its sign bit.
    u |= uint32_t{p[i]} << (8 * i);
  }
  return static_cast<int32_t>(u);
}
int64_t getInt64(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) {
    u |= uint64_t{p[i]} << (8 * i);
  }
  return static_cast<int64_t>(u);
}
// Makes an id from a file printable for error texts: bytes outside 0x20 to 0x7E become '?'.
std::string chunkName(const char id[4]) {
  std::string name;
  for (int i = 0; i < 4; ++i) {
    const char c = id[i];
    name += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return name;
}
} // namespace

// A short write counts as a failure. The const_cast is needed because the stream's write takes a
// non-const pointer. mStream must not be null here.
bool PresetFile::writeBytes(const void* bytes, int32_t size) {
  int32_t written = 0;
  return mStream->write(const_cast<void*>(bytes), size, &written) == kResultOk && written == size;
}

bool PresetFile::readBytes(void* bytes, int32_t size) {
  int32_t got = 0;
  return mStream->read(bytes, size, &got) == kResultOk && got == size;
}

// Fills mEntries, or leaves it empty and sets error. Every offset and size from the file is
// checked against the stream's real size before it is used, so the other methods can rely on the
// entries.
bool PresetFile::readChunkList(std::string& error) {
  mEntries.clear();
  if (!mStream) {
    error = "no stream";
    return false;
  }
  // The size comes first because all later bounds are measured against it.
  int64_t end = 0;
  if (mStream->seek(0, kIBSeekEnd, &end) != kResultOk || end < 0) {
    error = "the stream cannot tell its size";
    return false;
  }
  if (end < kHeaderSize) {
    error = "shorter than the 48-byte header";
    return false;
  }
  uint8_t header[kHeaderSize];
  if (mStream->seek(0, kIBSeekSet, nullptr) != kResultOk || !readBytes(header, kHeaderSize)) {
    error = "the header cannot be read";
    return false;
  }
  if (std::memcmp(header, "VST3", 4) != 0) {
    error = "not a preset file (no \"VST3\" at its start)";
    return false;
  }
  mVersion = getInt32(header + 4);
  // The file stores 32 digits without a terminator, while Uid::fromString insists on one after the
  // last digit.
  char idText[33];
  std::memcpy(idText, header + 8, 32);
  idText[32] = 0;
  Uid id;
  if (!id.fromString(idText)) {
    error = "the class id is not 32 hex digits";
    return false;
  }
  mClassId = id;
  const int64_t listOffset = getInt64(header + kListOffsetPosition);
  // The list's own header (id and count) must fit between the header and
  // the end.
  if (listOffset < kHeaderSize || listOffset > end - 8) {
    error = "the chunk list offset " + std::to_string(listOffset) + " lies outside the file";
    return false;
  }
  uint8_t listHeader[8];
  if (mStream->seek(listOffset, kIBSeekSet, nullptr) != kResultOk || !readBytes(listHeader, 8)) {
    error = "the chunk list cannot be read";
    return false;
  }
  if (std::memcmp(listHeader, "List", 4) != 0) {
    error = "no \"List\" at the chunk list offset";
    return false;
  }
  const int32_t count = getInt32(listHeader + 4);
  if (count < 0 || count > kMaxEntries) {
    error = "the chunk list holds " + std::to_string(count) + " entries";
    return false;
  }
  // The product is taken in 64 bits and compared with the room after the list's 8-byte header.
  // With end 100 and the list at 48, 44 bytes remain, which hold two 20-byte entries but not
  // three.
  if (int64_t{count} * kEntrySize > end - listOffset - 8) {
    error = "the chunk list runs past the end of the file";
    return false;
  }
  // Entries are read one after another from where the list header ended, so nothing in this loop
  // may move the stream.
  for (int32_t i = 0; i < count; ++i) {
    uint8_t raw[kEntrySize];
    if (!readBytes(raw, kEntrySize)) {
      error = "chunk list entry " + std::to_string(i) + " cannot be read";
      // Drops the entries read so far, so a failed read never leaves half a list for find.
      mEntries.clear();
      return false;
    }
    Entry entry;
    std::memcpy(entry.id, raw, 4);
    entry.offset = getInt64(raw + 4);
    entry.size = getInt64(raw + 12);
    // Compared as offset <= end - size, which cannot overflow once both
    // are known to be non-negative and at most end.
    if (entry.offset < 0 || entry.size < 0 || entry.offset > end || entry.size > end - entry.offset) {
      error = "chunk \"" + chunkName(entry.id) + "\" at " + std::to_string(entry.offset) + " of " +
              std::to_string(entry.size) + " bytes lies outside the file";
      mEntries.clear();
      return false;
    }
    mEntries.push_back(entry);
  }
  return true;
}

// Compares exactly four bytes, so id must have at least that many. With duplicate ids the first
// entry wins. The pointer leads into mEntries and is invalid once that changes.
const PresetFile::Entry* PresetFile::find(const char* id) const {
  for (const Entry& entry : mEntries) {
    if (std::memcmp(entry.id, id, 4) == 0) {
      return &entry;
    }
  }
  return nullptr;
}

// The region starts at position 0 and ends with the chunk, so a reader cannot run into the next
// one. Reading it moves the cursor of mStream. The callers here adopt the result.
IBStream* PresetFile::openChunk(const Entry& entry) const {
  return RegionStream::create(mStream, entry.offset, entry.size);
}

bool PresetFile::restoreComponentState(IComponent* component, std::string& error) {
  const Entry* entry = find(kComponentState);
  if (!entry) {
    error = "the file has no component state";
    return false;
  }
  auto chunk = Ptr<IBStream>::adopt(openChunk(*entry));
  // A null component is reported like a refusal.
  if (!component || component->setState(chunk.get()) != kResultOk) {
    error = "the component refused the file's state";
    return false;
  }
  return true;
}

// Gives the controller the component's chunk through setComponentState, so that it can match its
// parameters to the processor. Its own state is a separate chunk, handled by
// restoreControllerState.
bool PresetFile::restoreComponentState(IEditController* controller, std::string& error) {
  const Entry* entry = find(kComponentState);
  if (!entry) {
    error = "the file has no component state";
    return false;
  }
  auto chunk = Ptr<IBStream>::adopt(openChunk(*entry));
  if (!controller || controller->setComponentState(chunk.get()) != kResultOk) {
    error = "the controller refused the file's component state";
    return false;
  }
  return true;
}

bool PresetFile::restoreControllerState(IEditController* controller, std::string& error) {
  const Entry* entry = find(kControllerState);
  if (!entry) {
    error = "the file has no controller state";
    return false;
  }
  auto chunk = Ptr<IBStream>::adopt(openChunk(*entry));
  if (!controller || controller->setState(chunk.get()) != kResultOk) {
    error = "the controller refused the file's state";
    return false;
  }
  return true;
}

// Must come before any chunk is stored: it empties mEntries and leaves the stream right behind the
// header, where the first chunk begins.
bool PresetFile::writeHeader(const Uid& classId) {
  mEntries.clear();
  mClassId = classId;
  uint8_t header[kHeaderSize];
  std::memcpy(header, "VST3", 4);
  putInt32(header + 4, kFormatVersion);
  char idText[33];
  classId.toString(idText);
  std::memcpy(header + 8, idText, 32);
  // The list's place is not known yet. The 0 stays until writeChunkList patches it, and
  // readChunkList refuses a file that still has it because 0 lies inside the header.
  putInt64(header + kListOffsetPosition, 0);
  return mStream && mStream->seek(0, kIBSeekSet, nullptr) == kResultOk && writeBytes(header, kHeaderSize);
}

// Notes where the chunk starts. Its size is unknown until the plug-in has written its state, so
// endChunk works it out from the cursor.
bool PresetFile::beginChunk(Entry& entry, const char* id) {
  std::memcpy(entry.id, id, 4);
  entry.size = 0;
  return mStream->tell(&entry.offset) == kResultOk;
}

bool PresetFile::endChunk(Entry& entry) {
  int64_t at = 0;
  if (mStream->tell(&at) != kResultOk || at < entry.offset) {
    return false;
  }
  // After a 48-byte header, a component that writes 100 bytes gives offset 48 and size 100, and
  // the next chunk starts at 148.
  entry.size = at - entry.offset;
  // Added only here, so a chunk whose writing failed is not listed.
  mEntries.push_back(entry);
  return true;
}

bool PresetFile::storeComponentState(IComponent* component) {
  Entry entry;
  return component && beginChunk(entry, kComponentState) && component->getState(mStream) == kResultOk &&
         endChunk(entry);
}

bool PresetFile::storeControllerState(IEditController* controller) {
  Entry entry;
  return controller && beginChunk(entry, kControllerState) && controller->getState(mStream) == kResultOk &&
         endChunk(entry);
}

bool PresetFile::storeChunk(const char* id, const void* bytes, int32_t size) {
  Entry entry;
  return size >= 0 && beginChunk(entry, id) && writeBytes(bytes, size) && endChunk(entry);
}

// Must be the last step, with the cursor behind the final chunk, since that position becomes the
// list offset.
bool PresetFile::writeChunkList() {
  int64_t listOffset = 0;
  if (mStream->tell(&listOffset) != kResultOk) {
    return false;
  }
  // Two chunks take 8 + 2 * 20 = 48 bytes: "List" and the count, then id, offset and size for
  // each.
  std::vector<uint8_t> list(8 + mEntries.size() * kEntrySize);
  std::memcpy(list.data(), "List", 4);
  putInt32(list.data() + 4, static_cast<int32_t>(mEntries.size()));
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    uint8_t* p = list.data() + 8 + i * kEntrySize;
    std::memcpy(p, mEntries[i].id, 4);
    putInt64(p + 4, mEntries[i].offset);
    putInt64(p + 12, mEntries[i].size);
  }
  uint8_t offsetBytes[8];
  putInt64(offsetBytes, listOffset);
  // The list goes out before the header is patched, so the offset never points at a list that was
  // not written. The last seek leaves the cursor at the end instead of inside the header.
  return writeBytes(list.data(), static_cast<int32_t>(list.size())) &&
         mStream->seek(kListOffsetPosition, kIBSeekSet, nullptr) == kResultOk && writeBytes(offsetBytes, 8) &&
         mStream->seek(0, kIBSeekEnd, nullptr) == kResultOk;
}

bool PresetFile::savePreset(IBStream* stream, const Uid& classId, IComponent* component, IEditController* controller,
                            const char* xml, int32_t xmlSize) {
  PresetFile file(stream);
  if (!stream || !file.writeHeader(classId) || !file.storeComponentState(component)) {
    return false;
  }
  if (controller) {
    // A controller without state of its own leaves no "Cont" chunk; the
    // stream goes back to where the chunk would have started.
    int64_t at = 0;
    stream->tell(&at);
    if (!file.storeControllerState(controller)) {
      stream->seek(at, kIBSeekSet, nullptr);
    }
  }
  if (xml) {
    // A negative xmlSize means that xml ends with a zero and is measured here.
    const auto size = xmlSize >= 0 ? xmlSize : static_cast<int32_t>(std::strlen(xml));
    if (!file.storeChunk(kMetaInfo, xml, size)) {
      return false;
    }
  }
  return file.writeChunkList();
}

bool PresetFile::loadPreset(IBStream* stream, const Uid& classId, IComponent* component, IEditController* controller,
                            std::span<const Uid> otherClassIds, std::string& error) {
  PresetFile file(stream);
  if (!file.readChunkList(error)) {
    return false;
  }
  // The class is checked before any state is handed out, so a preset of another plug-in leaves the
  // component unchanged. otherClassIds adds further ids to accept.
  bool accepted = file.classId() == classId;
  for (const Uid& other : otherClassIds) {
    accepted = accepted || file.classId() == other;
  }
  if (!accepted) {
    char text[33];
    file.classId().toString(text);
    error = std::string("the file belongs to another plug-in (class ") + text + ")";
    return false;
  }
  if (!file.restoreComponentState(component, error)) {
    return false;
  }
  // The controller gets the component's state first and its own on top. A file without a
  // controller chunk still loads, but a chunk that is present and refused fails the load. The
  // component keeps its new state in that case.
  if (controller) {
    if (!file.restoreComponentState(controller, error)) {
      return false;
    }
    if (file.find(kControllerState) && !file.restoreControllerState(controller, error)) {
      return false;
    }
  }
  return true;
}

} // namespace platform::vst3
