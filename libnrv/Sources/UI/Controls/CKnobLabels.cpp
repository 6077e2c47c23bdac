/*
 * Builds a row of caption views from the texts of a scale list and places them around the centre
 * of a picture. The sizes read in init must be there before initChilds, which binds the list and
 * builds the first set. From then on the list's change event runs the same rebuild, which discards
 * the old captions, creates new ones and queues a layout. Positions are set later, in
 * handleViewAreaUpdate, so a rebuild alone moves nothing. Both steps share mLabels, whose index is
 * the index of the value in the list.
 */
#include "UI/Controls/CKnobLabels.h"
#include "Core/CHandlerThunk.h"

#include "UI/ViewArea/CViewArea.h"
#include "UI/Controls/KnobMath.h"
#include "UI/Params/CValueList.h"

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CKnobLabels.h",
                                                          CKnobLabels::kKnobLabelsHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Knob/CKnobLabels";

} // namespace

CObject* CKnobLabels::create()
{
    return new CKnobLabels;
}

void CKnobLabels::registerHandlers(CClassRecord& record)
{
    CPicture::registerHandlers(record);
    record.addEvent("scale-values-change",
                    &plainHandlerThunk<CKnobLabels, &CKnobLabels::onScaleValuesChange, kHandlerSite<0>>);
}

CError* CKnobLabels::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CError* CKnobLabels::init()
{
    if (CError* error = CPicture::init())
        return located(error, __LINE__);
    // Read once: rebuilding and layout use these members, not the attributes.
    mLabelRadius = getAttrDouble(CTextString("label-radius"));
    mLabelWidth = getAttrDouble(CTextString("label-width"));
    mLabelHeight = getAttrDouble(CTextString("label-height"));
    mUseSmallCircles = getAttrBool(CTextString("use-small-circles"));
    return nullptr;
}

CError* CKnobLabels::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    mScale.init(this, CTextString(".scale"), CTextString(), nullptr, CTextString());
    mScale.isRequired = true;
    // The list's event arrives here under the name that registerHandlers binds to
    // onScaleValuesChange, so the two strings must stay equal.
    mScale.listenTargetEvent(CTextString("values-changed"), CTextString("scale-values-change"));
    // The event reports later changes; this direct call builds the captions for the values already
    // there.
    if (CError* error = onScaleValuesChange())
        return located(error, __LINE__);
    return nullptr;
}

CError* CKnobLabels::onScaleValuesChange()
{
    for (CView* label : mLabels)
        if (label)
            destroyTree(label);
    // Cleared before anything can return, so mLabels holds no destroyed view even when the list is
    // missing or a creation fails.
    mLabels.clear();
    CValueList* scale = mScale.resolve();
    if (!scale)
        return nullptr;
    const CTextString tag = getAttrText(CTextString("knob-labels-label-tag"));
    // The texts are copied first: creating a label may run handlers that
    // rebuild the list.
    CTextStringArray texts;
    for (std::uint32_t i = 0; i < scale->values.count(); ++i)
        texts.add(scale->values[i]);
    for (std::uint32_t i = 0; i < texts.count(); ++i) {
        if (mUseSmallCircles && i % 3 != 0) {
            // The null keeps the later indexes in step with the values. Seven texts give labels at
            // 0, 3 and 6 and nulls at 1, 2, 4 and 5.
            mLabels.push_back(nullptr);
            continue;
        }
        CAttrMap attrs;
        setMapText(attrs, "placement", CTextString("overlay"));
        setMapText(attrs, "text-alignment", CTextString("center"));
        setMapText(attrs, "title", texts[i]);
        attrs.obtain(CTextString("width"))->value.setReal(mLabelWidth);
        attrs.obtain(CTextString("height"))->value.setReal(mLabelHeight);
        CObject* child = nullptr;
        if (CError* error = createChild(child, tag, CTextString("label"), true, &attrs))
            return located(error, __LINE__);
        auto* view = dynamic_cast<CView*>(child);
        if (!view) {
            // The child is not in mLabels yet, so the next rebuild would not find it; it is
            // destroyed here. Labels made before it stay listed.
            destroyTree(child);
            return located(NRV_NEW_ERROR(CTextString("@nrvstr_CObject_createChild_InvalidObjectClass Object of invalid "
                                                     "class created (child tag '%1', child name '%2')."),
                                         tag, CTextString("label")),
                           __LINE__);
        }
        mLabels.push_back(view);
    }
    // The area is marked changed and queued (re-setting its unclip level
    // does both), so handleViewAreaUpdate places the new ring at the next
    // layout even when this view's own rectangle stays the same.
    if (CViewArea* a = area())
        a->setUnclipLevel(a->unclipLevel());
    return nullptr;
}

CError* CKnobLabels::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CPicture::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__);
    CValueList* scale = mScale.resolve();
    if (!scale)
        return nullptr;
    const double s = render().windowScale();
    const std::int32_t n = std::int32_t(mLabels.size());
    for (std::int32_t i = 0; i < n; ++i) {
        CView* label = mLabels[std::size_t(i)];
        // A null entry is skipped but still counted in n, so the remaining labels keep the places
        // that belong to their values.
        if (!label || !label->area())
            continue;
        double left = 0, top = 0;
        knob::labelCorner(i, n, std::int32_t(scale->values.count()), total.width, total.height, mLabelWidth,
                          mLabelHeight, mLabelRadius, s, left, top);
        label->area()->setOuterBorderLeft(left);
        label->area()->setOuterBorderTop(top);
    }
    return nullptr;
}

void CKnobLabels::drawContent(CSectorDrawContext& context) const
{
    if (!mUseSmallCircles)
        CPicture::drawContent(context);
}

} // namespace nrv
