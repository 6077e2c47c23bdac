/*
 * Turns a picked list entry into a stored scale and shows the active scale as a percentage. A pick
 * goes from onSelectScale through scaleOfEntry to applyScale, which writes text to one of two
 * shared attributes and tells the open windows before and after. The title is not touched on that
 * path; updateTitle runs when one of the scale attributes changes. mIsUsingSecond picks the slot
 * for reading as well as for writing.
 */
#include "UI/Controls/CSelectorScale.h"
#include "Core/CHandlerThunk.h"

#include "Core/NumberText.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"

#include <cmath>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CSelectorScale.h",
                                                          CSelectorScale::kSelectorScaleHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CSelectorScale";

} // namespace

CObject* CSelectorScale::create()
{
    return new CSelectorScale;
}

void CSelectorScale::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addAttrHandler("scale", &attrHandlerThunk<CSelectorScale, &CSelectorScale::attrScale, kHandlerSite<0>>);
    record.addAttrHandler("scale2", &attrHandlerThunk<CSelectorScale, &CSelectorScale::attrScale2, kHandlerSite<1>>);
    record.addAttrHandler("scale-usesr",
                          &attrHandlerThunk<CSelectorScale, &CSelectorScale::attrScaleUseSecond, kHandlerSite<2>>);
    record.addArgEvent("select-scale",
                       &argHandlerThunk<CSelectorScale, &CSelectorScale::onSelectScale, kHandlerSite<3>>);
}

CSelectorScale::~CSelectorScale()
{
    mDropdownButton.reset();
    mSharedAttribute.reset();
    mSharedAttribute2.reset();
}

CError* CSelectorScale::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CTextString CSelectorScale::percentText(double scale)
{
    // A scale of 1.125 is 112.5 percent and shows as "113%".
    CTextString text = formatInt(std::int32_t(roundHalfAway(scale * 100.0)));
    text.appendNarrow("%");
    return text;
}

CTextString CSelectorScale::storedText(double scale)
{
    // formatFixed gets whole ten-thousandths: 1.33333 becomes 13333 and is written as "1.3333".
    return formatFixed(std::int64_t(roundHalfAway(scale * 10000.0)), 4);
}

bool CSelectorScale::scaleOfEntry(const CTextString& text, double& scale)
{
    CTextStringArray parts;
    text.split(parts, ';', false, true);
    // A title that itself contains ";" makes three parts, as in "Large;wide;1.5", and such an
    // entry is rejected.
    if (parts.count() != 2)
        return false;
    bool ok = false;
    scale = parseReal(parts[1], &ok);
    if (!ok || !std::isfinite(scale))
        scale = 0.0;
    return true;
}

CError* CSelectorScale::init()
{
    if (CError* error = CView::init())
        return located(error, __LINE__);
    mIsUsingSecond = false;
    return nullptr;
}

CError* CSelectorScale::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    // The targets are bound before updateTitle runs, because it resolves the button to set its
    // title.
    mDropdownButton.init(this, CTextString(), CTextString(), nullptr, CTextString("dropdown-button-path"));
    mSharedAttribute.init(this, CTextString(), CTextString(), nullptr, CTextString("shared-attribute"));
    mSharedAttribute2.init(this, CTextString(), CTextString(), nullptr, CTextString("shared-attribute2"));
    if (CError* error = updateTitle())
        return located(error, __LINE__);
    return nullptr;
}

CError* CSelectorScale::attrScale(CAttrValue*)
{
    return updateTitle();
}

CError* CSelectorScale::attrScale2(CAttrValue*)
{
    // A change of the scale not in use lands here too; updateTitle reads the active one, so the
    // title then keeps its text.
    return updateTitle();
}

CError* CSelectorScale::attrScaleUseSecond(CAttrValue* value)
{
    bool second = false;
    if (!value || !value->toBoolean(second))
        second = false;
    // Set before the two calls below, since both choose their slot by this flag. A missing or
    // unreadable value has become false by now, which selects the first slot.
    mIsUsingSecond = second;
    if (CError* error = updateTitle())
        return located(error, __LINE__);
    // Switching slots changes which scale counts, so the newly active one goes through applyScale,
    // which brings the open windows along.
    if (CError* error = applyScale(getAttrDouble(CTextString(mIsUsingSecond ? "scale2" : "scale"))))
        return located(error, __LINE__);
    return nullptr;
}

CError* CSelectorScale::onSelectScale(CAttrMap& args)
{
    double scale = 0.0;
    if (!scaleOfEntry(getMapText(args, "text"), scale))
        return nullptr;
    if (CError* error = applyScale(scale))
        return located(error, __LINE__);
    return nullptr;
}

CError* CSelectorScale::updateTitle()
{
    CButton* button = mDropdownButton.resolve();
    if (!button)
        return nullptr;
    const double scale = getAttrDouble(CTextString(mIsUsingSecond ? "scale2" : "scale"));
    if (CError* error = button->setAttrText(CTextString("title"), percentText(scale), true))
        return located(error, __LINE__);
    return nullptr;
}

CError* CSelectorScale::tellWindows(std::int32_t mode)
{
    auto* shared = dynamic_cast<CWindowSharedData*>(findObject(CTextString("ui.window-shared-data")));
    // Without the shared window data there is no list to walk, and that is no error.
    if (!shared)
        return nullptr;
    // A renderer may leave the list while it rescales: the count is read
    // anew at every step.
    for (std::uint32_t i = 0; i < shared->windows().count(); ++i) {
        CWindowRenderer* renderer = shared->window(i);
        if (!renderer || renderer->isClosing())
            continue;
        // A fresh map for each renderer, so nothing one handler writes into it reaches the next.
        CAttrMap args;
        setMapInteger(args, "mode", mode);
        // The first failure ends the walk; renderers later in the list do not get the event.
        if (CError* error = renderer->runEvent(CTextString("update-window-scale"), args))
            return located(error, __LINE__);
    }
    return nullptr;
}

CError* CSelectorScale::applyScale(double scale)
{
    CSharedAttribute* first = mSharedAttribute.resolve();
    CSharedAttribute* second = mSharedAttribute2.resolve();
    // Both attributes must resolve although only one is written. If either is missing, nothing is
    // stored and no window is told.
    if (!first || !second)
        return nullptr;
    const CObject* root = getRoot();
    // A missing root counts as no host scale. The value is read once, ahead of the store, so both
    // tellWindows calls below go by the same answer even if the attribute changes in between.
    const double host = root ? root->getAttrDouble(CTextString("VisualScale")) : 0.0;
    if (host == 0.0)
        if (CError* error = tellWindows(1))
            return located(error, __LINE__);
    if (CError* error = (mIsUsingSecond ? second : first)->storeString(storedText(scale)))
        return located(error, __LINE__);
    if (host == 0.0)
        if (CError* error = tellWindows(2))
            return located(error, __LINE__);
    return nullptr;
}

} // namespace nrv
