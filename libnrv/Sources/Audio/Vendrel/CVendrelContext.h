#pragma once
// The DSP context of one process module: a free list of kernel call records
// that the module takes and returns around every kernel call, and a registry
// of workspaces by 32-bit id (owned: storing under an id that holds one
// destroys the old one; the context destroys them all when it goes).
//
// One module, one thread (the graph's audio thread); no lock. Only an empty
// free list and a new workspace allocate.
#include "Audio/Vendrel/VendrelBiquad.h"
#include "Core/CCheckedObject.h"
#include "Core/CSortedMap.h"

namespace nrv {

/// The base of everything a context keeps in its registry.
class CVendrelContextWorkspace : public CCheckedObject {
public:
    CVendrelContextWorkspace() = default;
    CVendrelContextWorkspace(const CVendrelContextWorkspace&) = delete;
    CVendrelContextWorkspace& operator=(const CVendrelContextWorkspace&) = delete;
    virtual ~CVendrelContextWorkspace() = default;
};

class CVendrelContext : public CCheckedObject {
public:
    CVendrelContext() = default;
    CVendrelContext(const CVendrelContext&) = delete;
    CVendrelContext& operator=(const CVendrelContext&) = delete;
    /// Destroys every workspace and every free call record.
    ~CVendrelContext();

    /// A cleared record from the free list (a new one when the list is empty).
    Vendrel_call* takeCall();
    void returnCall(Vendrel_call* call);
    /// Records on the free list (tests).
    std::int32_t freeCalls() const;

    /// The workspace under id, or null.
    CVendrelContextWorkspace* workspace(std::int32_t id) const;
    /// Stores an owned workspace under id, destroying the one it replaces.
    void setWorkspace(std::int32_t id, CVendrelContextWorkspace* space);

private:
    Vendrel_call* mFree = nullptr;
    CSortedMap<std::int32_t, CVendrelContextWorkspace*> mSpaces;
};

} // namespace nrv
