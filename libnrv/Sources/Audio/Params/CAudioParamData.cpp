/*
 * Stores string and raw payloads under integer ids and writes and reads them as a table. Additions
 * and copies take a fresh id from nextId and pass the new item to store, which makes the table its
 * owner. Lookups return references into the table, or shared empty values when the id or kind does
 * not fit. Loading rebuilds the items and moves the counter up to the highest id read, so ids
 * handed out later do not collide.
 */
#include "Audio/Params/CAudioParamData.h"

#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamData";

// Smallest stored item: id, type and a payload size (or string length).
constexpr std::uint64_t kMinItemBytes = 12;

} // namespace

const CByteArray& sharedEmptyBytes()
{
    // A function-local static is built once, on first use, so the returned reference stays valid
    // for callers to keep.
    static const CByteArray empty{};
    return empty;
}

CAudioParamDataItem* CAudioParamDataItemString::clone() const
{
    // The copy carries no id, as ids belong to the table entry and not to the item.
    auto* item = new CAudioParamDataItemString;
    item->text = text;
    return item;
}

CError* CAudioParamDataItemString::save(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeString(text));
    return nullptr;
}

CError* CAudioParamDataItemString::load(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(stream.readString(text));
    return nullptr;
}

CAudioParamDataItem* CAudioParamDataItemRaw::clone() const
{
    auto* item = new CAudioParamDataItemRaw;
    item->bytes = bytes;
    return item;
}

CError* CAudioParamDataItemRaw::save(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeByteBlock(bytes.data(), std::int32_t(bytes.size())));
    return nullptr;
}

CError* CAudioParamDataItemRaw::load(CInputStream& stream)
{
    // readByteBlock bounds the size by what the stream holds before it
    // allocates, so a forged size cannot make us reserve gigabytes.
    bytes.reset();
    NRV_RETURN_IF_ERROR(stream.readByteBlock(bytes));
    return nullptr;
}

std::int32_t CAudioParamData::nextId()
{
    // Counting before returning makes the first id 1 and keeps 0 free to mean no item.
    return ++mIdCounter;
}

void CAudioParamData::store(std::int32_t id, CAudioParamDataItem* item)
{
    auto* entry = items.obtain(id);
    // Takes ownership of item. A new entry holds null, which delete ignores; an item already
    // stored under the id is freed and replaced.
    delete entry->value;
    entry->value = item;
}

std::int32_t CAudioParamData::addString(const CTextString& text)
{
    auto* item = new CAudioParamDataItemString;
    item->text = text;
    const std::int32_t id = nextId();
    store(id, item);
    return id;
}

std::int32_t CAudioParamData::addRaw(CByteArray& bytes)
{
    auto* item = new CAudioParamDataItemRaw;
    // The cast makes this a move, so the payload is handed over instead of copied; the reset then
    // leaves the caller's block empty.
    item->bytes = static_cast<CByteArray&&>(bytes);
    bytes.reset();
    const std::int32_t id = nextId();
    store(id, item);
    return id;
}

std::int32_t CAudioParamData::addEmptyRaw()
{
    // addRaw takes a modifiable reference, so it needs a named block.
    CByteArray empty;
    return addRaw(empty);
}

const CAudioParamDataItem* CAudioParamData::findItem(std::int32_t id) const
{
    auto* e = items.find(id);
    return e ? e->value : nullptr;
}

const CTextString& CAudioParamData::getString(std::int32_t id) const
{
    const CAudioParamDataItem* item = findItem(id);
    // The type is checked before the cast, because an id may name an item of the other kind. The
    // reference returned lasts only until the item is removed, replaced or changed.
    if (item && item->getType() == CAudioParamDataItem::kTypeString)
        return static_cast<const CAudioParamDataItemString*>(item)->text;
    return sharedEmptyString();
}

const CByteArray& CAudioParamData::getRaw(std::int32_t id) const
{
    const CAudioParamDataItem* item = findItem(id);
    if (item && item->getType() == CAudioParamDataItem::kTypeRaw)
        return static_cast<const CAudioParamDataItemRaw*>(item)->bytes;
    return sharedEmptyBytes();
}

std::int32_t CAudioParamData::copyItem(std::int32_t id, const CAudioParamData& other)
{
    const CAudioParamDataItem* item = other.findItem(id);
    if (!item)
        return 0;
    const std::int32_t newId = nextId();
    // The clone gives each table an item of its own, so either can delete its item without
    // touching the other's.
    store(newId, item->clone());
    return newId;
}

void CAudioParamData::removeItem(std::int32_t id)
{
    if (auto* e = items.find(id)) {
        delete e->value;
        // The counter is not lowered, so the id is not given out again before clear or a load
        // resets the counter.
        items.erase(e);
    }
}

bool CAudioParamData::exchangeItem(std::int32_t id, CAudioParamData& other, std::int32_t otherId)
{
    auto* mine = items.find(id);
    auto* theirs = other.items.find(otherId);
    if (!mine || !theirs)
        return false;
    // Only the pointers change places. The kinds are not compared, so an id can name a raw item
    // afterwards where it named a string before.
    CAudioParamDataItem* item = mine->value;
    mine->value = theirs->value;
    theirs->value = item;
    return true;
}

void CAudioParamData::copyFrom(const CAudioParamData& other)
{
    // Without this check, clear would delete the very items about to be copied.
    if (&other == this)
        return;
    clear();
    // Set after clear, which zeroes it. Copying the counter matters when the highest id was
    // removed: with items 1 and 2 left and a counter of 3, the next id is 4 in both tables.
    mIdCounter = other.mIdCounter;
    other.forEach([this](std::int32_t id, const CAudioParamDataItem& item) { store(id, item.clone()); });
}

void CAudioParamData::clear()
{
    // The map holds plain pointers, so the items are deleted before the entries are dropped.
    for (auto* e = items.first(); e; e = items.next(e))
        delete e->value;
    items.clear();
    mIdCounter = 0;
}

CError* CAudioParamData::save(COutputStream& stream) const
{
    // The counter itself is not written; load derives it from the ids.
    NRV_RETURN_IF_ERROR(stream.writeUInt32(items.size()));
    for (auto* e = items.first(); e; e = items.next(e)) {
        NRV_RETURN_IF_ERROR(stream.writeUInt32(std::uint32_t(e->key)));
        NRV_RETURN_IF_ERROR(stream.writeUInt32(std::uint32_t(e->value->getType())));
        NRV_RETURN_IF_ERROR(e->value->save(stream));
    }
    return nullptr;
}

CError* CAudioParamData::load(CInputStream& stream)
{
    // The old items go first, so a load that fails does not bring them back.
    clear();
    std::uint32_t count = 0;
    NRV_RETURN_IF_ERROR(stream.readUInt32(count));
    // The count is stored unsigned; read as a signed count a value of 2^31
    // or more is below 1 and means an empty table.
    if (std::int32_t(count) < 1)
        return nullptr;
    std::uint64_t left = 0;
    // The product is formed in 64 bits and cannot wrap: a count of 10 needs at least 120 bytes.
    // When the stream cannot tell what is left, the check is skipped and a short stream shows up
    // as a read error in the loop.
    if (stream.bytesLeft(left) && std::uint64_t(count) * kMinItemBytes > left)
        return NRV_NEW_ERROR(CTextString("Data item count %1 exceeds the data."), formatInt(std::int32_t(count)));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        std::uint32_t type = 0;
        NRV_RETURN_IF_ERROR(stream.readUInt32(id));
        // The bound also keeps the cast to a signed id below from turning negative.
        if (id < 1 || id > std::uint32_t(kMaxId))
            return NRV_NEW_ERROR(CTextString("Invalid data item id %1."),
                                 CTextString::fromInteger(std::int64_t(id), 0, 10));
        // The id counts as soon as it is read, so an item added after a
        // load that fails on this item's type still gets a fresh id.
        if (std::int32_t(id) > mIdCounter)
            mIdCounter = std::int32_t(id);
        NRV_RETURN_IF_ERROR(stream.readUInt32(type));
        CAudioParamDataItem* item = nullptr;
        if (type == std::uint32_t(CAudioParamDataItem::kTypeString))
            item = new CAudioParamDataItemString;
        else if (type == std::uint32_t(CAudioParamDataItem::kTypeRaw))
            item = new CAudioParamDataItemRaw;
        else
            return NRV_NEW_ERROR(CTextString("Unknown data type %1 encountered"),
                                 CTextString::fromInteger(std::int64_t(type), 0, 10));
        // Stored before its payload is read, so the table already owns the item if load fails and
        // clear will free it. A repeated id replaces the earlier item.
        store(std::int32_t(id), item);
        NRV_RETURN_IF_ERROR(item->load(stream));
    }
    return nullptr;
}

} // namespace nrv
