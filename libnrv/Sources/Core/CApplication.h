#pragma once
// The application object's process-wide state: the creator registry (tag →
// creator and class record), the class records, the shared object (root of
// the tree every instance sees, without a notify server) and the making of
// root objects with their notify servers. Start-up and finalisation run on the
// thread that loads and unloads the library; the registry is only read after
// start-up, so lookups take no lock. A creator table's class records are
// filled on the first lookup of their tag (once, on any thread).
#include "Core/CClassRecord.h"
#include "Core/CError.h"
#include "Core/CTextString.h"

namespace nrv {

class CObject;

/// One entry of a creator table, in ascending byte order of the tag; the
/// table ends with an entry without creator.
struct CCreatorTableEntry {
    const char* tag;
    CCreatorFunction creator;
    CRegisterFunction registration;
};

/// One embedded resource: a u32 byte count followed by the bytes.
struct CResourceTableEntry {
    const std::uint8_t* data;
    const char* name;
};

class CApplication : public CCheckedObject {
public:
    /// Registers the base class, then each creator of the table (stopping at
    /// a duplicate tag with "Creator for '%1' has already been registered."),
    /// the resources, then builds the shared object from "SharedData.xml"
    /// (a failure there is logged only).
    static CError* init(const CCreatorTableEntry* creators, const CResourceTableEntry* resources);
    static CError* initSharedObject(const CTextString& name);
    /// A new root with a new notify server; the caller owns it on success.
    static CError* initRootObject(CObject*& root, const CTextString& name);
    /// Logs "Finalizing application...", tears the shared tree down and
    /// empties the registries.
    static void finalize();

    static CObject* sharedObject();
    /// The registry entry of a tag, its class record filled (by the table's
    /// registration, the first time); false when it has none.
    static bool findCreator(const CTextString& tag, CCreatorFunction& creator, const CClassRecord*& record);
};

/// The registry insertion, refusing a duplicate tag.
CError* registerCreator(const CTextString& tag, CCreatorFunction creator, const CClassRecord* record);

} // namespace nrv
