#pragma once
// A colour slot of the definition data (tag "ui:view-color-slot"): a child
// of a view that names, at its init, the colour of one slot of the view's
// colour table ("slot-index", "color", "is-color-abs-path"). It keeps no
// link to the table afterwards; detaching it leaves the slot as it is.
#include "Core/CObject.h"

namespace nrv {

class CView;

class CViewColorSlot : public CObject {
public:
    static CObject* create();
    /// The object init, then the slot name; a parent that is not a view fails.
    CError* init() override;

    CView* parentView() const { return mParentView; }

private:
    CView* mParentView = nullptr;
};

} // namespace nrv
