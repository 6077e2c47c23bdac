#pragma once
// The controller table (tag "audio:cctable"): MIDI controller numbers 0..127
// assigned to parameters, loaded once from the per-user application-data
// item "ccmap" (block "adat": i32 entry count, then per entry an i32
// controller number and a stream-string object path) when the children
// are initialised. Loading runs under the table lock on the thread that
// builds the tree; readers of the slots take no lock.
#include "Core/CAppData.h"
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"
#include "Core/CUpdateNotifier.h"

namespace nrv {

class CAudioParam;

class CAudioCCTable : public CObject {
public:
    static constexpr std::int32_t kSlotCount = 128;

    /// The base operation, then listens to the item and loads it (a load
    /// error is logged; initChilds succeeds anyway).
    CError* initChilds() override;
    /// Stops listening to the application data, then the base operation.
    void unlistenAll() override;

    /// Fills the slots from the item: a later entry for a number replaces an
    /// earlier one; a number outside 0..127 has no slot and is skipped; a
    /// path that names no parameter leaves its slot empty. A read failure
    /// keeps the slots read so far and is returned.
    CError* load();
    /// For trees made in code: the store to read (the per-user store by default).
    void setStore(CAppData* store) { appData = store; }

    CAudioParam* slot(std::int32_t number) const
    {
        return number >= 0 && number < kSlotCount ? slots[number] : nullptr;
    }
    /// Entries of the last load skipped for a number outside 0..127.
    std::uint32_t skippedCount() const { return skipped; }

    static CObject* create() { return new CAudioCCTable; }

private:
    /// Change notifications of the item have no effect: the table loads once.
    class CItemListener : public CUpdateListener {
    public:
        void onUpdate(const CUpdateRecord&) override {}
    };

    // Released in the reverse order: the lock, then the listener (detached
    // already by unlistenAll).
    CItemListener itemListener;
    CCriticalSection tableLock;
    CAudioParam* slots[kSlotCount] = {};
    CAppData* appData = nullptr;
    std::uint32_t skipped = 0;
};

} // namespace nrv
