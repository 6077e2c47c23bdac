#pragma once
// The item table of string and raw parameter values: such a parameter stores
// one real per element, the id of an item of a table that travels with the
// values (storages, change records, presets, undo steps). Ids start at 1 and
// mean something only together with their table. Not thread-safe: the owner
// (a parameter's lock, or single-threaded use) guards it.
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/COutputStream.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CAudioParamDataItem : public CCheckedObject {
public:
    static constexpr std::int32_t kTypeString = 1;
    static constexpr std::int32_t kTypeRaw = 2;

    virtual ~CAudioParamDataItem() = default;
    /// A new item of the same kind with a copy of the payload.
    virtual CAudioParamDataItem* clone() const = 0;
    virtual CError* save(COutputStream& stream) const = 0;
    /// Replaces the payload by the one read.
    virtual CError* load(CInputStream& stream) = 0;
    virtual std::int32_t getType() const = 0;
};

class CAudioParamDataItemString : public CAudioParamDataItem {
public:
    CAudioParamDataItem* clone() const override;
    CError* save(COutputStream& stream) const override;
    CError* load(CInputStream& stream) override;
    std::int32_t getType() const override { return kTypeString; }
    CTextString text;
};

class CAudioParamDataItemRaw : public CAudioParamDataItem {
public:
    CAudioParamDataItem* clone() const override;
    CError* save(COutputStream& stream) const override;
    /// u32 size, then the bytes; a size beyond what the stream holds is
    /// refused before anything is allocated.
    CError* load(CInputStream& stream) override;
    std::int32_t getType() const override { return kTypeRaw; }
    CByteArray bytes;
};

/// The shared empty byte block ("no value" of getRaw).
const CByteArray& sharedEmptyBytes();

class CAudioParamData : public CCheckedObject {
public:
    /// Ids read from a stream must lie in 1..kMaxId; the bound leaves room
    /// for a billion further ids before the counter could overflow.
    static constexpr std::int32_t kMaxId = 0x3FFFFFFF;

    CAudioParamData() = default;
    CAudioParamData(const CAudioParamData&) = delete;
    CAudioParamData& operator=(const CAudioParamData&) = delete;
    ~CAudioParamData() { clear(); }

    /// A new string item holding a copy of the text; returns its id.
    std::int32_t addString(const CTextString& text);
    /// A new raw item that takes the bytes over (the caller's block is left empty).
    std::int32_t addRaw(CByteArray& bytes);
    std::int32_t addEmptyRaw();
    /// The text of a string item; the shared empty string for a missing id
    /// or a raw item.
    const CTextString& getString(std::int32_t id) const;
    /// The bytes of a raw item; the shared empty block otherwise.
    const CByteArray& getRaw(std::int32_t id) const;
    /// Stores a clone of other's item under a new id and returns it. An id
    /// other does not hold adds nothing and returns 0.
    std::int32_t copyItem(std::int32_t id, const CAudioParamData& other);
    /// Nothing happens when the id is absent.
    void removeItem(std::int32_t id);
    /// Exchanges this set's item of id with other's item of otherId, each
    /// keeping its id; false (nothing changed) when either is absent. Never
    /// allocates or frees, so the audio side can take a change's item.
    bool exchangeItem(std::int32_t id, CAudioParamData& other, std::int32_t otherId);
    /// Same ids and counter as other, cloned items.
    void copyFrom(const CAudioParamData& other);
    /// Deletes every item; the counter restarts at 0.
    void clear();

    bool hasItem(std::int32_t id) const { return items.find(id) != nullptr; }
    const CAudioParamDataItem* findItem(std::int32_t id) const;
    std::uint32_t itemCount() const { return items.size(); }
    std::int32_t idCounter() const { return mIdCounter; }

    /// u32 count, then per item in ascending id order: u32 id, u32 type, payload.
    CError* save(COutputStream& stream) const;
    /// Replaces the table by the one read. Counts beyond the bytes a
    /// positioned stream holds, ids outside 1..kMaxId and unknown types are
    /// refused with an error; the items read before stay.
    CError* load(CInputStream& stream);

    /// Visits the items in ascending id order.
    template <typename F>
    void forEach(F&& f) const
    {
        for (auto* e = items.first(); e; e = items.next(e))
            f(e->key, *e->value);
    }

private:
    void store(std::int32_t id, CAudioParamDataItem* item);
    std::int32_t nextId();

    std::int32_t mIdCounter = 0;
    CSortedMap<std::int32_t, CAudioParamDataItem*> items;
};

} // namespace nrv
