/*
 * Connects object attributes to persistent application data, and attributes to each other. A
 * shared attribute resolves its store and item name in init, subscribes to the store and loads;
 * later the update event runs load again, while storeString serializes a text and writes it to the
 * store without touching the attribute itself. The doubler is independent of the stores: init
 * resolves its target objects, and its "value" handler copies the text to them. The three stores
 * are shared by the process and created on first use.
 */
#include "Core/CSharedAttribute.h"
#include "Core/CHandlerThunk.h"
#include "Core/CModuleUnload.h"

#include "Core/CMemoryReader.h"
#include "Core/CTextStringArray.h"
#include "Core/CWriteSeqBuffer.h"

namespace nrv {
namespace {
constexpr const char* kSharedSource = "libnrv/Sources/Core/CSharedAttribute";
constexpr const char* kDoublerSource = "libnrv/Sources/Core/CAttrDoubler";
constexpr std::uint32_t kStringId = blockId("dstr");

CTextString& productName()
{
    static CTextString name("sorrelgeq");
    return name;
}

// The line constant sits directly above the declaration of load in the header, so + 1 gives the
// line of load itself. Keep the two adjacent; copyValue and its constant depend on the same
// layout.
constexpr CHandlerSite kLoadSite{"libnrv/Sources/Core/CSharedAttribute.h",
                                 CSharedAttribute::kSharedAttributeEventsLine + 1};

// The handler of "value" reads the attribute itself, not the value.
CError* runCopyValue(CObject* object, CAttrValue*)
{
    return locateHandlerError(static_cast<CAttrDoubler*>(object)->copyValue(), "libnrv/Sources/Core/CSharedAttribute.h",
                              CAttrDoubler::kAttrDoublerAttrsLine + 1);
}

std::uint64_t topicOf(const CTextString& name)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(&name));
}
} // namespace

// The initializer of the static runs once, even when several threads make the first call together.
// The store is heap-allocated and its deletion is handed to atModuleUnload, as for the other two
// stores.
CAppData& appDataGlobal()
{
    static CAppDataGlobal* store = [] {
        CAppDataGlobal* created = new CAppDataGlobal();
        atModuleUnload(&deleteObject<CAppDataGlobal>, created);
        return created;
    }();
    return *store;
}

CAppData& appDataGroup()
{
    static CAppDataGroup* store = [] {
        CAppDataGroup* created = new CAppDataGroup();
        atModuleUnload(&deleteObject<CAppDataGroup>, created);
        return created;
    }();
    return *store;
}

CAppData& appDataLocal()
{
    // The product name is read here, once, so a later setAppDataProduct does not rename a store
    // that already exists.
    static CAppDataLocal* store = [] {
        CAppDataLocal* created = new CAppDataLocal(productName());
        atModuleUnload(&deleteObject<CAppDataLocal>, created);
        return created;
    }();
    return *store;
}

namespace {
/// The store of a storage type, or null when the type is none of them.
CAppData* storeOf(const CTextString& type)
{
    if (type == "local")
        return &appDataLocal();
    if (type == "group")
        return &appDataGroup();
    if (type == "global")
        return &appDataGlobal();
    return nullptr;
}
} // namespace

void setAppDataProduct(const CTextString& product)
{
    productName().assign(product);
}

// Does not load anything itself: it sends "update", which registerClass binds to load.
void CSharedAttributeListener::onUpdate(const CUpdateRecord&)
{
    CSharedAttribute* attribute = owner();
    CAttrMap args;
    CObject::sendBridgedEvent(attribute, attribute->getFullName(), CTextString("update"), args);
}

CSharedAttribute::CSharedAttribute() : mListener(this) {}

CSharedAttribute::~CSharedAttribute()
{
    // Ends the subscription while the members are still alive, since a notification leads back to
    // this object through owner().
    mListener.listen(nullptr, 0);
}

CObject* CSharedAttribute::create()
{
    return new CSharedAttribute();
}

void CSharedAttribute::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addEvent("update", &plainHandlerThunk<CSharedAttribute, &CSharedAttribute::load, kLoadSite>);
}

// The order matters: the store, item name and default must be set before the listener is attached
// and load runs, because both use them.
CError* CSharedAttribute::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSharedSource, __LINE__, getFullName(), sharedEmptyString());
    const CTextString type = getAttrText(CTextString("storage-type"));
    mStore = storeOf(type);
    if (!mStore)
        return addError(nullptr, kSharedSource, __LINE__, getFullName(),
                        CTextString("@nrvstr_CSharedAttribute_init_InvalidStorageType Invalid storage type \"%1\" "
                                    "specified."),
                        type);
    const CTextString legacy = getAttrText(CTextString("legacy-storage-type"));
    mLegacyStore = legacy.empty() ? nullptr : storeOf(legacy);
    // mLegacyStore is null both when no legacy type is given and when the type is unknown, so the
    // text is tested too. Naming the main store again is refused: "local" with "local" fails,
    // "local" with "group" passes.
    if (!legacy.empty() && (!mLegacyStore || mLegacyStore == mStore))
        return addError(nullptr, kSharedSource, __LINE__, getFullName(),
                        CTextString("@nrvstr_CSharedAttribute_init_InvalidLegacyStorageType Invalid legacy storage "
                                    "type \"%1\" specified."),
                        legacy);
    mAttribute = getAttrText(CTextString("attribute"));
    if (mAttribute.empty())
        return addError(nullptr, kSharedSource, __LINE__, getFullName(),
                        CTextString("@nrvstr_CSharedAttribute_init_NoAttribute No attached attribute name specified."));
    mDataName = getAttrText(CTextString("data-name"));
    // Without a data name, the part after the last dot is used: for "a.b.width" the dot is at
    // index 3, so mid(4) gives "width". A name with no dot is taken whole.
    if (mDataName.empty()) {
        const CTextString full = getFullName();
        const int dot = full.findLast(".");
        mDataName = dot < 0 ? full : full.mid(dot + 1);
    }
    mDefault = getAttrText(CTextString("def-value"));
    // Subscribed before the first load, so that a value written between the two steps is still
    // announced.
    mListener.listen(mStore, topicOf(mDataName));
    if (CError* error = load())
        return addError(error, kSharedSource, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

// The store subscription belongs to mListener, so it is dropped here in addition to what the base
// class releases.
void CSharedAttribute::unlistenAll()
{
    mListener.listen(nullptr, 0);
    CObject::unlistenAll();
}

CError* CSharedAttribute::load()
{
    // No store has been chosen until init gets that far; an update before then is ignored and not
    // treated as an error.
    if (!mStore)
        return nullptr;
    CByteArray data;
    mStore->readData(mDataName, data, kStringId, false);
    // Zero bytes count as "not stored", which is what opens the way to the legacy store and then
    // to the default. A value found in the legacy store is not copied over; the item reaches the
    // main store with the next storeString.
    if (data.size() == 0 && mLegacyStore)
        mLegacyStore->readData(mDataName, data, kStringId, false);
    CTextString value;
    if (data.size() > 0) {
        CMemoryReaderStatic reader(data.data(), std::int32_t(data.size()));
        // Stored data that cannot be parsed does not fail the load. Its partial text is dropped,
        // and the default is not used in its place, since that is reserved for an absent item.
        if (CError* error = reader.readString(value)) {
            discardError(error);
            value.freeBuffer();
        }
    } else {
        value.assign(mDefault);
    }
    if (CError* error = setAttrText(mAttribute, value, true))
        return addError(error, kSharedSource, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

// Writes the form load reads back: one serialized string under kStringId. If serializing fails,
// the error is discarded and the stored item stays unchanged.
CError* CSharedAttribute::storeString(const CTextString& text)
{
    if (!mStore)
        return nullptr;
    CWriteSeqBuffer buffer(256);
    if (CError* error = buffer.writeString(text)) {
        discardError(error);
        return nullptr;
    }
    CByteArray block;
    buffer.detachData(block);
    mStore->writeData(mDataName, block, this, kStringId);
    return nullptr;
}

CObject* CAttrDoubler::create()
{
    return new CAttrDoubler();
}

void CAttrDoubler::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("value", &runCopyValue);
}

CError* CAttrDoubler::init()
{
    if (CError* error = CObject::init())
        return addError(error, kDoublerSource, __LINE__, getFullName(), sharedEmptyString());
    CTextStringArray pieces;
    getAttrText(CTextString("target")).split(pieces, ' ', true, true);
    if (pieces.count() == 0)
        return addError(nullptr, kDoublerSource, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAttrDoubler_init_NoTargets No target objects specified."));
    // Emptied first so that running init again does not list targets twice. The pointers are
    // borrowed: the doubler does not delete its targets.
    mTargets.clear();
    for (std::uint32_t i = 0; i < pieces.count(); ++i) {
        CObject* target = findObject(pieces[i]);
        if (!target)
            return addError(nullptr, kDoublerSource, __LINE__, getFullName(),
                            CTextString("@nrvstr_CAttrDoubler_init_TargetNotFound Target object '%1' not found."),
                            pieces[i]);
        mTargets.add(target);
    }
    mTargetAttr = getAttrText(CTextString("attr"));
    return nullptr;
}

CError* CAttrDoubler::copyValue()
{
    const CTextString value = getAttrText(CTextString("value"));
    // Stops at the first target that refuses the value. With three targets and a failure at the
    // second, the first keeps the new value and the third is not touched.
    for (CObject* target : mTargets)
        if (CError* error = target->setAttrText(mTargetAttr, value, true))
            return addError(error, kDoublerSource, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

} // namespace nrv
