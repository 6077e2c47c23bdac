#pragma once
// The version history as a dynamic list (tag "ui:dynlist-whats-new"): one
// bold "Version <version>, <date>" row per child of the shared tree whose
// short name matches "whatsnew*", each followed by one marked row per line
// of its release notes (the "value" of every grandchild), and a separator
// before every entry but the shared tree's first child. Any list id gives
// the same items.
//
// Threads: the user-interface thread only; no lock.
#include "UI/Params/CDynListObject.h"

namespace nrv {

class CDynListWhatsNew : public CDynListObject {
public:
    /// What each release-note row starts with.
    static constexpr const char* kItemMarker = "[IMG=is.button#DynListCircle:ListItemMarker] ";

    void getItems(std::int32_t listId, CTextStringArray& items) override;
    /// The rows of the entries under shared (the shared tree in use).
    static void collectEntries(const CObject* shared, CTextStringArray& items);

    static CObject* create() { return new CDynListWhatsNew; }
};

} // namespace nrv
