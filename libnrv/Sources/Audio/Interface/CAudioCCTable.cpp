/*
 * Restores the controller assignments while the tree initialises its children: initChilds settles
 * on a store, starts listening and calls load, which turns each stored path into an object of the
 * tree. A load error ends there in the log, so an unreadable item does not stop the tree from
 * being built.
 */
#include "Audio/Interface/CAudioCCTable.h"

#include "Audio/Params/CAudioParam.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioCCTable";
}

CError* CAudioCCTable::initChilds()
{
    if (CError* error = CObject::initChilds())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (!appData)
        appData = &appDataLocal();
    const CTextString item("ccmap");
    itemListener.listen(appData, std::uint64_t(reinterpret_cast<std::uintptr_t>(&item)));
    if (CError* error = load()) {
        logError(error);
        discardError(error);
    }
    return nullptr;
}

void CAudioCCTable::unlistenAll()
{
    itemListener.listen(nullptr, 0);
    CObject::unlistenAll();
}

CError* CAudioCCTable::load()
{
    CCriticalSectionLock guard(tableLock);
    // Cleared before the item is read, so a missing or empty item leaves an empty table and not
    // the previous assignments.
    for (CAudioParam*& s : slots)
        s = nullptr;
    skipped = 0;
    CAppData* store = appData ? appData : &appDataLocal();
    CByteArray content;
    store->readData(CTextString("ccmap"), content, blockId("adat"), false);
    if (content.empty())
        return nullptr;
    CMemoryReader reader(content);
    std::int32_t count = 0;
    if (CError* error = reader.readInt32(count))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The count is not trusted: the loop ends at the first entry cut short.
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t number = 0;
        CTextString path;
        CError* error = reader.readInt32(number);
        if (!error)
            error = reader.readString(path);
        if (error)
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        // Tested only after the path has been read, so that the reader already stands at the next
        // entry.
        if (number < 0 || number >= kSlotCount) {
            ++skipped;
            continue;
        }
        CObject* object = path.empty() ? nullptr : findObject(path);
        // The cast also gives null for an object of another kind, which clears whatever an earlier
        // entry put in this slot.
        slots[number] = dynamic_cast<CAudioParam*>(object);
    }
    return nullptr;
}

} // namespace nrv
