/*
 * Owns an ordered list of heap-allocated presets and moves it in and out as one record: name,
 * count, then each preset's own record. Resources and files wrap that same record in a block, so
 * both end up in load. Shrinking, reloading, assigning and destruction all delete presets through
 * resize.
 */
#include "Audio/Params/CAudioPresetBank.h"

#include "Audio/Params/PresetFiles.h"
#include "Core/CFileReader.h"
#include "Core/CMemoryReader.h"
#include "Core/CResourceReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "Core/NumberText.h"


namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioPresetBank";

// Smallest preset record: an empty name and an entry count.
constexpr std::uint64_t kMinPresetBytes = 8;

} // namespace

void CAudioPresetBank::resize(std::int32_t n)
{
    if (n < 0)
        n = 0;
    // Deleting from the end keeps the order and addresses of the remaining presets; pointers to
    // the deleted ones dangle.
    while (count() > n) {
        delete presets[presets.size() - 1];
        presets.removeAt(presets.size() - 1);
    }
    while (count() < n)
        presets.add(new CAudioPreset);
}

// The bank keeps ownership; the returned pointer is for filling the preset in, not for deleting.
CAudioPreset* CAudioPresetBank::addPreset()
{
    auto* p = new CAudioPreset;
    presets.add(p);
    return p;
}

void CAudioPresetBank::assign(const CAudioPresetBank& other)
{
    if (&other == this)
        return;
    name = other.name;
    // Existing presets are reused: going from 5 to 3 deletes the last two and overwrites the first
    // three in place.
    resize(other.count());
    for (std::int32_t i = 0; i < count(); ++i)
        presets[std::uint32_t(i)]->assign(*other.presets[std::uint32_t(i)]);
}

CError* CAudioPresetBank::save(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeString(name));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(std::uint32_t(count())));
    for (CAudioPreset* p : presets)
        NRV_RETURN_IF_ERROR(p->save(stream));
    return nullptr;
}

CError* CAudioPresetBank::load(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(stream.readString(name));
    std::int32_t n = 0;
    NRV_RETURN_IF_ERROR(stream.readInt32(n));
    std::uint64_t left = 0;
    // A declared count of 10 needs at least 80 bytes left. A stream that cannot tell its remainder
    // is bounded by kMaxPresets alone, and a negative count passes here to become 0 in resize.
    if (n > kMaxPresets || (n > 0 && stream.bytesLeft(left) && std::uint64_t(n) * kMinPresetBytes > left))
        return NRV_NEW_ERROR(CTextString("Preset count %1 exceeds the data."), formatInt(n));
    resize(n);
    for (CAudioPreset* p : presets)
        NRV_RETURN_IF_ERROR(p->load(stream));
    return nullptr;
}

CError* CAudioPresetBank::loadResource(const CTextString& resourceName)
{
    CResourceReader reader;
    NRV_RETURN_IF_ERROR(reader.open(resourceName));
    CByteArray bytes;
    NRV_RETURN_IF_ERROR(reader.readCompressedData(bytes, fourCC("abnk")));
    CMemoryReader memory(bytes);
    NRV_RETURN_IF_ERROR(load(memory));
    return nullptr;
}

CError* CAudioPresetBank::saveFile(const CTextString& path) const
{
    CWriteSeqBuffer record;
    NRV_RETURN_IF_ERROR(save(record));
    CByteArray bytes;
    record.detachData(bytes);
    return writeRecordFile(path, bytes, fourCC("abnk"));
}

CError* CAudioPresetBank::loadFile(const CTextString& path)
{
    CFileReader reader;
    NRV_RETURN_IF_ERROR(reader.open(path));
    return loadFileData(reader);
}

CError* CAudioPresetBank::loadFileData(CInputStream& stream)
{
    CByteArray bytes;
    NRV_RETURN_IF_ERROR(readRecordFileBlock(stream, fourCC("abnk"), bytes));
    CMemoryReader memory(bytes);
    // Read aside: a damaged file leaves the bank as it was.
    CAudioPresetBank loaded;
    NRV_RETURN_IF_ERROR(loaded.load(memory));
    NRV_RETURN_IF_ERROR(checkRecordEnd(memory));
    // Saving again exposes what loading normalised: two entries of one name in a preset merge, for
    // example, so the new record differs from the bytes read.
    CWriteSeqBuffer again;
    NRV_RETURN_IF_ERROR(loaded.save(again));
    NRV_RETURN_IF_ERROR(checkCanonicalRecord(bytes, again));
    assign(loaded);
    return nullptr;
}

} // namespace nrv
