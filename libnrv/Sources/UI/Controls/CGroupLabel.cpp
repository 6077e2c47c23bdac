/*
 * Keeps a label's title equal to the names in a value list, joined by commas. initChilds binds the
 * list, subscribes to its changes and calls onAudioRoutingChange once; later changes arrive at the
 * same handler, which rebuilds the whole title.
 */
#include "UI/Controls/CGroupLabel.h"
#include "Core/CHandlerThunk.h"

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CGroupLabel.h",
                                                          CGroupLabel::kGroupLabelHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CGroupLabel";

} // namespace

CObject* CGroupLabel::create()
{
    return new CGroupLabel;
}

void CGroupLabel::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addEvent("audio-routing-change",
                    &plainHandlerThunk<CGroupLabel, &CGroupLabel::onAudioRoutingChange, kHandlerSite<0>>);
}

CError* CGroupLabel::initChilds()
{
    if (CError* error = CView::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    mRoutingLabels.init(this, CTextString(), CTextString(), nullptr, CTextString("audio-routing-labels"));
    mRoutingLabels.isRequired = true;
    // With the attribute empty there is no list to name, so no listener is set up and the title
    // from the definition remains.
    if (!getAttrText(CTextString("audio-routing-labels")).empty())
        mRoutingLabels.listenTargetEvent(CTextString("values-changed"), CTextString("audio-routing-change"));
    // Shows the values the list already holds, since the event reports just later changes.
    if (CError* error = onAudioRoutingChange())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CGroupLabel::onAudioRoutingChange()
{
    // A missing list is logged by the reference; the title stays as it is.
    CValueList* list = mRoutingLabels.getChecked();
    if (!list)
        return nullptr;
    // An existing but empty list gets a fixed text, unlike a missing one, which leaves the title
    // alone.
    if (list->values.count() == 0) {
        if (CError* error = setAttrText(CTextString("title"), CTextString("No active channels"), true))
            return passError(error, kSourcePath, __LINE__, getFullName());
        return nullptr;
    }
    CTextString title;
    for (std::uint32_t i = 0; i < list->values.count(); ++i) {
        // The separator goes before every entry but the first: "L" and "R" become "L, R", and a
        // single entry has no comma.
        if (i > 0)
            title.appendNarrow(", ");
        title.append(list->values[i]);
    }
    if (CError* error = setAttrText(CTextString("title"), title, true))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
