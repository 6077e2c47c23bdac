// Colour slot objects name one slot of their view's colour table at init.
#include "UI/Views/CViewColorSlot.h"

#include "UI/Views/CView.h"
#include "UI/Views/CViewColorTable.h"

#include <algorithm>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewColorSlot";

} // namespace

CObject* CViewColorSlot::create()
{
    return new CViewColorSlot;
}

CError* CViewColorSlot::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    mParentView = dynamic_cast<CView*>(getParent());
    if (!mParentView)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CViewColorSlot_init_InvalidParent Parent object is not a view."));
    const bool absolute = getAttrBool(CTextString("is-color-abs-path"));
    // The list has no negative entries: a negative index names slot 0.
    const std::int32_t index = std::max<std::int32_t>(0, getAttrInt(CTextString("slot-index")));
    CTextString slotName;
    if (absolute)
        slotName.appendNarrow("/");
    slotName.append(getAttrText(CTextString("color")));
    if (CViewColorTable* table = mParentView->colorTable())
        table->setSlotName(std::uint32_t(index), slotName);
    return nullptr;
}

} // namespace nrv
