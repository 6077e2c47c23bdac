// The frequency notice: with "copy-freq-to-clipboard" a right press puts
// the frequency under the pointer on the clipboard and shows a short notice
// (a run-time template with a child timer whose first tick takes it away).
#include "UI/Surface/CControlSurfaceEvents.h"

#include "Audio/Params/ParamNumberText.h"
#include "UI/Params/CMinMax.h"

#include <algorithm>

namespace nrv {

double CControlSurfaceEvents::frequencyAtPixel(double x)
{
    const double p = (x - plotLeft) / (std::max(1.1, plotWidth) - 1.0);
    const CLayerData* data = layerAt(currentLayer);
    const CMinMax* range = data ? data->minMaxX : nullptr;
    if (!range)
        return 1.0;
    return positionToValue(p, range->minValue, range->maxValue, range->isLog, range->scalePower);
}

CError* CControlSurfaceEvents::copyFrequencyWithNotice()
{
    double x = 0.0, y = 0.0;
    // Without a window the last pointer position the surface saw stands in.
    if (!getMousePosition(x, y, false) && x == -1.0 && y == -1.0)
        x = pointerX;
    CTextString text;
    formatReal(text, frequencyAtPixel(x), 2);
    text.copyToClipboard();

    CObject* parent = nullptr;
    if (CError* error = findObjectByAttr(CTextString("freq-notify-parent"), parent))
        return located(error, __LINE__);
    // The new notice replaces the one still showing.
    CError* dropped = onFreqNotifyTimer();
    discardError(dropped);
    const CTextString tag = getAttrText(CTextString("freq-notify-tag"));
    CObject* created = nullptr;
    if (CError* error = parent->createChild(created, tag, CTextString("freq-notify"), true))
        return located(error, __LINE__);
    if (!dynamic_cast<CView*>(created)) {
        destroyTree(created);
        return located(addError(nullptr, "libnrv/Sources/Core/CObject", __LINE__, parent->getFullName(),
                                CTextString("@nrvstr_CObject_createChild_InvalidObjectClass Object of invalid class "
                                            "created (child tag '%1', child name '%2')."),
                                tag, CTextString("freq-notify")),
                       __LINE__);
    }
    freqNotice = created;
    CTextString timer = created->getFullName();
    timer.appendNarrow(".timer");
    freqNoticeTimer.init(this, timer, CTextString(), nullptr, CTextString());
    freqNoticeTimer.listenTargetEvent(CTextString("tick"), CTextString("freq-notify-timer"));
    return nullptr;
}

CError* CControlSurfaceEvents::onFreqNotifyTimer()
{
    freqNoticeTimer.reset();
    // Released through the event bridge: the tick that ends the notice
    // comes from a child of the notice itself.
    if (freqNotice)
        releaseBridged(freqNotice);
    freqNotice = nullptr;
    return nullptr;
}

} // namespace nrv
