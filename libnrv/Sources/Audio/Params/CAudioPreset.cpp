#include "Audio/Params/CAudioPreset.h"

#include "Audio/Params/PresetFiles.h"
#include "Core/CFileReader.h"
#include "Core/CMemoryReader.h"
#include "Core/CResourceReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioPreset";

// Smallest entry: an empty name (u32) and an empty block (u32).
constexpr std::uint64_t kMinEntryBytes = 8;

/// The entry name as a save and a load would give it back: a code unit that
/// does not encode (a broken sequence in outside data) writes as nothing,
/// so two names that differ only there are one entry once saved.
CError* canonicalName(CTextString& entry)
{
    // 8-bit ASCII comes back from the UTF-8 round trip as it went in.
    bool ascii = !entry.isWide();
    for (std::uint32_t i = 0; ascii && i < entry.length(); ++i)
        ascii = entry.at(i) != 0 && entry.at(i) < 0x80;
    if (ascii)
        return nullptr;
    CWriteSeqBuffer buffer;
    NRV_RETURN_IF_ERROR(buffer.writeString(entry));
    CByteArray bytes;
    buffer.detachData(bytes);
    CMemoryReader reader(bytes);
    NRV_RETURN_IF_ERROR(reader.readString(entry));
    return nullptr;
}

} // namespace

void CAudioPreset::clear()
{
    values.forEachEntry([](const auto& e) { delete e.value; });
    values.clear();
}

void CAudioPreset::assign(const CAudioPreset& other)
{
    if (&other == this)
        return;
    name = other.name;
    clear();
    // The same entries in the same tree: a bank's copy into the session bank
    // makes nearly every entry of a module's start-up.
    values.assignCopy(other.values, [](const CByteArray* block) {
        auto* copy = new CByteArray;
        copy->assign(block->data(), block->size());
        return copy;
    });
}

bool CAudioPreset::isCompatible(const CTextString& registryId) const
{
    CTextString prefix, rest;
    name.splitPrefix(prefix, rest);
    return prefix.compare(registryId) == 0;
}

void CAudioPreset::setEntry(const CTextString& entry, const void* bytes, std::int32_t size)
{
    auto* e = values.obtain(entry);
    if (!e->value)
        e->value = new CByteArray;
    e->value->assign(static_cast<const std::uint8_t*>(bytes), std::uint32_t(size < 0 ? 0 : size));
}

const CByteArray* CAudioPreset::findEntry(const CTextString& entry) const
{
    auto* e = values.find(entry);
    return e ? e->value : nullptr;
}

CError* CAudioPreset::save(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeString(name));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(values.size()));
    for (auto* e = values.first(); e; e = values.next(e)) {
        NRV_RETURN_IF_ERROR(stream.writeString(e->key));
        NRV_RETURN_IF_ERROR(stream.writeByteBlock(e->value->data(), std::int32_t(e->value->size())));
    }
    return nullptr;
}

CError* CAudioPreset::load(CInputStream& stream)
{
    clear();
    NRV_RETURN_IF_ERROR(stream.readString(name));
    std::int32_t count = 0;
    NRV_RETURN_IF_ERROR(stream.readInt32(count));
    if (count <= 0)
        return nullptr;
    std::uint64_t left = 0;
    if (stream.bytesLeft(left) && std::uint64_t(count) * kMinEntryBytes > left)
        return NRV_NEW_ERROR(CTextString("Preset entry count %1 exceeds the data."), formatInt(count));
    for (std::int32_t i = 0; i < count; ++i) {
        CTextString entry;
        NRV_RETURN_IF_ERROR(stream.readString(entry));
        NRV_RETURN_IF_ERROR(canonicalName(entry));
        // Saved records list their entries in name order.
        auto* e = values.obtainAscending(entry);
        if (!e->value)
            e->value = new CByteArray;
        // readByteBlock refuses sizes beyond the data before allocating.
        e->value->reset();
        NRV_RETURN_IF_ERROR(stream.readByteBlock(*e->value));
    }
    return nullptr;
}

CError* CAudioPreset::loadResource(const CTextString& resourceName)
{
    CResourceReader reader;
    NRV_RETURN_IF_ERROR(reader.open(resourceName));
    CByteArray bytes;
    NRV_RETURN_IF_ERROR(reader.readCompressedData(bytes, fourCC("aprs")));
    CMemoryReader memory(bytes);
    NRV_RETURN_IF_ERROR(load(memory));
    return nullptr;
}

CError* CAudioPreset::saveFile(const CTextString& path) const
{
    CWriteSeqBuffer record;
    NRV_RETURN_IF_ERROR(save(record));
    CByteArray bytes;
    record.detachData(bytes);
    return writeRecordFile(path, bytes, fourCC("aprs"));
}

CError* CAudioPreset::loadFile(const CTextString& path)
{
    CFileReader reader;
    NRV_RETURN_IF_ERROR(reader.open(path));
    return loadFileData(reader);
}

CError* CAudioPreset::loadFileData(CInputStream& stream)
{
    CByteArray bytes;
    NRV_RETURN_IF_ERROR(readRecordFileBlock(stream, fourCC("aprs"), bytes));
    CMemoryReader memory(bytes);
    // Read aside: a damaged file leaves the preset as it was.
    CAudioPreset loaded;
    NRV_RETURN_IF_ERROR(loaded.load(memory));
    NRV_RETURN_IF_ERROR(checkRecordEnd(memory));
    CWriteSeqBuffer again;
    NRV_RETURN_IF_ERROR(loaded.save(again));
    NRV_RETURN_IF_ERROR(checkCanonicalRecord(bytes, again));
    assign(loaded);
    return nullptr;
}

} // namespace nrv
