/*
 * Keeps one process-wide state, a registry of creators by tag plus the shared object, and builds
 * and destroys object trees around it. init fills the registry from a table without running the
 * table's registrations; findCreator runs a registration when its tag is first looked up.
 * initRootObject refuses to work until a shared object exists, so init or initSharedObject has to
 * come first. finalize empties the state again, after which the same tags can be registered anew.
 */
#include "Core/CApplication.h"

#include "Core/CDebugLog.h"
#include "Core/CNotifyServer.h"
#include "Core/CObject.h"
#include "Core/CResourceTable.h"

#include <mutex>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CApplication";

/// The record of a creator table's class, filled by its registration on
/// the first lookup of the tag: a module's table names some 1500 classes, most
/// of them the editor's, and filling every record at load took a fifth of the
/// module's start.
struct TableRecord {
    CRegisterFunction registration = nullptr;
    CClassRecord record;
    std::once_flag filled;
};

struct Creator {
    CCreatorFunction creator = nullptr;
    const CClassRecord* record = nullptr;
    TableRecord* table = nullptr; ///< Set for a creator table's class.
};

struct State {
    CSortedMap<CTextString, Creator> creators;
    // Owns the table records; a Creator only points into them.
    CSmallArray<TableRecord*, 4> records;
    CObject* shared = nullptr;
};

State& state()
{
    static State instance;
    return instance;
}
} // namespace

// Keeps the record by pointer, so it must outlive the entry. An entry made without a table is
// handed out by findCreator as it stands.
CError* registerCreator(const CTextString& tag, CCreatorFunction creator, const CClassRecord* record)
{
    State& s = state();
    if (s.creators.find(tag))
        return NRV_NEW_ERROR("@nrvstr_CObject_registerCreator Creator for '%1' has already been registered.", tag);
    auto* entry = s.creators.obtain(tag);
    entry->value.creator = creator;
    entry->value.record = record;
    return nullptr;
}

bool CApplication::findCreator(const CTextString& tag, CCreatorFunction& creator, const CClassRecord*& record)
{
    auto* entry = state().creators.find(tag);
    if (!entry)
        return false;
    // Threads that look up the same tag at once wait in call_once until one of them has filled the
    // record, so none gets it half filled.
    if (TableRecord* table = entry->value.table)
        std::call_once(table->filled, [table] {
            if (table->registration)
                table->registration(table->record);
        });
    creator = entry->value.creator;
    record = entry->value.record;
    return true;
}

CObject* CApplication::sharedObject()
{
    return state().shared;
}

CError* CApplication::init(const CCreatorTableEntry* creators, const CResourceTableEntry* resources)
{
    logText("Initializing application...", true);
    objectClassRecord();
    State& s = state();
    for (const CCreatorTableEntry* e = creators; e && e->creator; ++e) {
        // Each record has its own heap block, so the pointers kept in the registry and captured by
        // findCreator stay valid while the records array grows.
        auto* table = new TableRecord();
        table->registration = e->registration;
        s.records.add(table);
        const CTextString tag(e->tag);
        NRV_RETURN_IF_ERROR(registerCreator(tag, e->creator, &table->record));
        // registerCreator knows nothing of tables, so the link is added afterwards; without it
        // findCreator would hand out the record unfilled.
        s.creators.find(tag)->value.table = table;
    }
    for (const CResourceTableEntry* r = resources; r && r->data; ++r)
        CResourceTable::instance().registerCountPrefixed(CTextString(r->name), r->data);
    if (CError* error = initSharedObject(CTextString("SharedData.xml"))) {
        logError(error);
        discardError(error);
    }
    return nullptr;
}

CError* CApplication::initSharedObject(const CTextString& name)
{
    State& s = state();
    if (s.shared)
        return NRV_NEW_ERROR("@nrvstr_CApplication_initSharedObject Shared object already exists.");
    // The object stays in the state even when a later step fails: initRootObject still finds it, a
    // second call is refused, and finalize destroys it.
    s.shared = new CObject();
    s.shared->initAsRoot(nullptr);
    CObject* shared = s.shared;
    if (!name.empty()) {
        NRV_RETURN_IF_ERROR(shared->loadXMLData(name, true));
        return nullptr;
    }
    NRV_RETURN_IF_ERROR(shared->init());
    NRV_RETURN_IF_ERROR(shared->createChilds());
    NRV_RETURN_IF_ERROR(shared->initChilds());
    return nullptr;
}

CError* CApplication::initRootObject(CObject*& root, const CTextString& name)
{
    if (!state().shared)
        return NRV_NEW_ERROR("@nrvstr_CApplication_initRootObject No shared object created.");
    CObject* object = new CObject();
    object->initAsRoot(new CNotifyServer());
    CError* error = nullptr;
    if (!name.empty()) {
        error = object->loadXMLData(name, true);
    } else {
        error = object->init();
        if (!error)
            error = object->createChilds();
        if (!error)
            error = object->initChilds();
    }
    // A partly built tree is destroyed here, and root is written only on success, so the caller
    // has nothing to release after an error.
    if (error) {
        CObject::destroyTree(object);
        return NRV_PASS_ERROR(error);
    }
    root = object;
    return nullptr;
}

void CApplication::finalize()
{
    logText("Finalizing application...", true);
    State& s = state();
    // The tree goes first, while the creators and class records still exist.
    if (s.shared) {
        CObject* shared = s.shared;
        CObject::destroyTree(shared);
        s.shared = nullptr;
    }
    // Cleared before the records are deleted, because the entries point into them.
    s.creators.clear();
    for (TableRecord* record : s.records)
        delete record;
    s.records.reset();
}

} // namespace nrv
