#pragma once
// The object form of a dynamic list, which the tags create: an object of the
// tree that serves the dynamic-list interface and tells its consumers to
// read again through "dynamic-list-updated".
//
// Threads: the user-interface thread only; no lock.
#include "Core/CObject.h"
#include "UI/Params/CDynList.h"

namespace nrv {

class CDynListObject : public CObject, public CDynList {
public:
    /// Drops every list's item records, then notifies "dynamic-list-updated".
    CError* notifyListUpdated();
};

} // namespace nrv
