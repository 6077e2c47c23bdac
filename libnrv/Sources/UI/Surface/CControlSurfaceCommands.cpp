// Commands other controls run on the surface by event name: reset every
// editable layer, copy the bands to another channel group, step the
// selection to the next or previous band, freeform drawing off or toggled
// (CControlSurfaceFreeform.cpp).
#include "UI/Surface/CControlSurfaceEvents.h"

#include "Audio/Interface/CAudioInterfaceClient.h"
#include "UI/Surface/CControlSurfaceSelection.h"

namespace nrv {

namespace {
// The roles that onReset restores element by element. The count and freeform drawing are not in
// the list because each is reset through its element 0 alone, in a step of its own.
constexpr CControlSurfaceStructs::ParamRole kBandRoles[] = {CControlSurfaceStructs::kParamXY,
                                                            CControlSurfaceStructs::kParamX,
                                                            CControlSurfaceStructs::kParamY,
                                                            CControlSurfaceStructs::kParamBW,
                                                            CControlSurfaceStructs::kParamDyn,
                                                            CControlSurfaceStructs::kParamFilterMode,
                                                            CControlSurfaceStructs::kParamPrevFilterMode};
} // namespace

// Restores the defaults of each editable, connected layer as one undo step: the undo id is created
// first, passed to each reset and submitted at the end. "title" and "group" shape only the undo
// text, not what is reset. With title "EQ" and a group named "Left" the text reads "EQ (Left)
// reset".
CError* CControlSurfaceEvents::onReset(CAttrMap& args)
{
    CAudioInterfaceClient* client = interfaceClient.resolve();
    if (!client)
        return nullptr;
    CTextString title;
    if (auto* e = args.find(CTextString("title")))
        title = e->value.getText();
    std::int32_t group = 0;
    // A missing or unreadable group falls back to 0, so the text can still name a group.
    if (auto* e = args.find(CTextString("group")))
        if (!e->value.toInteger(group))
            group = 0;
    CTextString text("Control surface reset");
    if (!title.empty()) {
        text = title;
        text.append(CTextString(" ("));
        text.append(client->getGroupName(group));
        text.append(CTextString(") reset"));
    }
    const std::int32_t undoId = client->createUndoData(text, false, -1);
    for (const auto& data : layers) {
        if (!data->isEditable || data->isDisconnected)
            continue;
        if (CUIParam* freeform = data->param(kParamFreeformDrawing))
            freeform->resetToDefault(0, false, false, -1, undoId);
        for (ParamRole role : kBandRoles)
            if (CUIParam* u = data->param(role))
                for (std::int32_t e = 0, n = u->getElementCount(); e < n; ++e)
                    u->resetToDefault(e, false, false, -1, undoId);
        if (CUIParam* count = data->param(kParamCount))
            count->resetToDefault(0, false, false, -1, undoId);
    }
    // A negative id means there is no undo data to submit. The resets above have run all the same.
    if (undoId >= 0)
        client->submitUndoData(undoId, text);
    lastUndoText = text;
    return nullptr;
}

// "text" holds the target group counted from 1, so "2" copies to group 1. Text that is no integer
// ends the command before any layer is touched.
CError* CControlSurfaceEvents::onCopyGroup(CAttrMap& args)
{
    std::int32_t g = 0;
    if (auto* e = args.find(CTextString("text")))
        if (!e->value.toInteger(g))
            return nullptr;
    for (const auto& data : layers) {
        if (!data->isEditable || data->isDisconnected)
            continue;
        // One call is made per layer: the first role in this order that the layer has makes the
        // copy, and the break skips the rest. The count therefore comes before the band values.
        for (ParamRole role :
             {kParamCount, kParamXY, kParamX, kParamY, kParamBW, kParamDyn, kParamFilterMode, kParamPrevFilterMode})
            if (CUIParam* u = data->param(role)) {
                // copyToGroup does nothing for the current group or an
                // unbridged parameter.
                u->copyToGroup(g - 1);
                break;
            }
    }
    return nullptr;
}

// The sign and size of step go unchanged to the selection, which picks the neighbour. A simple XY
// list has no band stepping, so the command does nothing there.
CError* CControlSurfaceEvents::onSelStep(std::int32_t step)
{
    if (isSimpleXYMode || !selection)
        return nullptr;
    if (CError* error = selection->selectNeighbour(step))
        return located(error, __LINE__);
    return nullptr;
}

} // namespace nrv
