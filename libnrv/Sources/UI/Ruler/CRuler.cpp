/*
 * Keeps the scale settings and target links of a ruler view and draws its hairlines. init reads
 * the attributes and ties the ruler to its targets; initChilds then adds the titles and the hint.
 * Attribute handlers, target events and hover changes store what they need and mark the area as
 * changed, while the layout runs later, from handleViewAreaUpdate. Drawing walks hairlineAnchors
 * and turns an anchor into a line that depends on the side the area is placed on.
 */
#include "UI/Ruler/CRuler.h"
#include "Core/CHandlerThunk.h"

#include "Core/CAttrValue.h"
#include "Core/NumberText.h"
#include "UI/Params/CUIParam.h"
#include "UI/Ruler/CRulerStep.h"

#include <cmath>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset>
constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Ruler/CRuler.h", CRuler::kRulerHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CRuler";

} // namespace

CObject* CRuler::create()
{
    return new CRuler;
}

// The number given to kHandlerSite is a line distance within the header, not a counter, which is
// why it jumps from 7 to 10. Moving a handler's declaration there means changing its number here.
void CRuler::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addAttrHandler("label-format", &attrHandlerThunk<CRuler, &CRuler::attrLabelFormat, kHandlerSite<0>>);
    record.addAttrHandler("label-shift", &attrHandlerThunk<CRuler, &CRuler::attrLabelShift, kHandlerSite<1>>);
    record.addAttrHandler("label-size", &attrHandlerThunk<CRuler, &CRuler::attrLabelSize, kHandlerSite<2>>);
    record.addAttrHandler("min-max", &attrHandlerThunk<CRuler, &CRuler::attrMinMax, kHandlerSite<3>>);
    record.addAttrHandler("ruler-stepping", &attrHandlerThunk<CRuler, &CRuler::attrRulerStepping, kHandlerSite<4>>);
    record.addEvent("readout-editbox-shown",
                    &plainHandlerThunk<CRuler, &CRuler::onReadoutEditboxShown, kHandlerSite<5>>);
    record.addEvent("readout-editbox-hidden",
                    &plainHandlerThunk<CRuler, &CRuler::onReadoutEditboxHidden, kHandlerSite<6>>);
    record.addEvent("titles-update", &plainHandlerThunk<CRuler, &CRuler::onTitlesUpdate, kHandlerSite<7>>);
    record.addEvent("update-hint", &plainHandlerThunk<CRuler, &CRuler::onUpdateHint, kHandlerSite<10>>);
    record.addEvent("update-ruler", &plainHandlerThunk<CRuler, &CRuler::onUpdateRuler, kHandlerSite<11>>);
}

CError* CRuler::init()
{
    if (CError* error = CView::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Optional slots: a ruler without its UI parameters still draws (a
    // required slot would disable the view while it is missing).
    rulerScaleParamId = registerUIParam(CTextString(".ui-param-ruler-scale"), false);
    // Both ids are kept because onUIParamChange tells the two parameters apart by them.
    rulerSteppingParamId = registerUIParam(CTextString(".ui-param-ruler-stepping"), false);

    const CTextString updateRuler("update-ruler");
    minMaxLink.init(this, CTextString(), updateRuler, nullptr, CTextString("min-max"));
    minMaxLink.listenTargetEvent(CTextString("min-max-update"), updateRuler);
    struct TitleLink {
        CTarget<CView*>* link;
        const char* attr;
        bool isTitle;
    };
    // The four readouts share the update event; only the two title links also follow their
    // target's edit box, which ends up in isReadoutEditboxShown.
    for (const TitleLink& l :
         {TitleLink{&readoutMaxLink, "readout-max", false}, TitleLink{&readoutMaxTitleLink, "readout-max-title", true},
          TitleLink{&readoutMinLink, "readout-min", false},
          TitleLink{&readoutMinTitleLink, "readout-min-title", true}}) {
        l.link->init(this, CTextString(), updateRuler, nullptr, CTextString(l.attr));
        if (l.isTitle) {
            l.link->listenTargetEvent(CTextString("editbox-shown"), CTextString("readout-editbox-shown"));
            l.link->listenTargetEvent(CTextString("editbox-hidden"), CTextString("readout-editbox-hidden"));
        }
    }
    ruledViewLink.init(this, CTextString(), updateRuler, nullptr, CTextString("ruled-view"));
    ruledViewLink.listenTargetEvent(CTextString("view-area-update"), updateRuler);
    // The ruled view may not exist yet. With a path given, the ruler then listens for "view-ready"
    // under the view's full name and updates when it arrives.
    if (!ruledViewLink.resolve()) {
        const CTextString path = getAttrText(CTextString("ruled-view"));
        if (!path.empty())
            listenObject(resolveFullName(path), CTextString("view-ready"), updateRuler);
    }

    if (!parseHairlineLengths(getAttrText(CTextString("hairline-lengths")), hairlineLengths))
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CRuler_init_InvalidHairlineLengths Invalid 'hairline-lengths' value."));

    // Stays false until setRuledRange supplies a range from outside.
    isRangeGiven = false;
    isExportChannelsToHint = getAttrBool(CTextString("is-export-channels-to-hint"));
    isHairlineInward = getAttrBool(CTextString("is-hairline-inward"));
    isShowHairlines = getAttrBool(CTextString("is-show-hairlines"));
    isShowLabels = getAttrBool(CTextString("is-show-labels"));
    labelFontHeight = getAttrDouble(CTextString("label-font-height"));
    labelShift = getAttrDouble(CTextString("label-shift"));
    labelTag = getAttrText(CTextString("label-tag"));
    rulerSize = getAttrDouble(CTextString("ruler-size"));
    scale.isLabelsLinear = getAttrBool(CTextString("is-labels-linear"));
    scale.isWaveform = getAttrBool(CTextString("is-waveform"));
    scale.labelSize = getAttrDouble(CTextString("label-size"));
    scale.lineCount = getAttrInt(CTextString("line-count"));
    isReadoutEditboxShown = false;
    isHovered = false;
    isVertical = true;
    // Derived from the label size, so it must come after that attribute is read: a label size of
    // 10 gives a minimum step of 16 pixels.
    scale.minStepPixels = 1.6 * scale.labelSize;
    return nullptr;
}

CError* CRuler::initChilds()
{
    if (CError* error = CView::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    titlesLink.init(this, CTextString(), CTextString(), nullptr, CTextString("titles"));
    if (!getAttrBool(CTextString("is-ignore-titles-update")))
        titlesLink.listenTargetEvent(CTextString("values-changed"), CTextString("titles-update"));
    if (isExportChannelsToHint) {
        // The template must be saved before onUpdateHint runs, because that call overwrites the
        // "hint" attribute and its "%s" would be lost for later updates.
        hintTemplate = getAttrText(CTextString("hint"));
        channelLabelsLink.init(this, CTextString(), CTextString(), nullptr, CTextString("audio-routing-labels"));
        channelLabelsLink.isRequired = true;
        channelLabelsLink.listenTargetEvent(CTextString("values-changed"), CTextString("update-hint"));
        if (CError* error = onUpdateHint())
            return passError(error, kSourcePath, __LINE__, getFullName());
    }
    // Sent last, so that listeners meet a ruler whose links and first hint are in place.
    if (CError* error = notify(CTextString("ruler-ready")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Does nothing while the view has no area or the area no context, so handlers may call it at any
// time; the values they stored are kept.
void CRuler::queueAreaUpdate()
{
    if (CViewArea* own = area())
        if (own->context())
            own->markChanged();
}

// Shared by the attribute handler and the parameter change, so both report the same message and
// line.
CError* CRuler::steppingError()
{
    return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                    CTextString("@nrvstr_CRuler_init_BadRulerStepping Invalid ruler-stepping format."));
}

CError* CRuler::attrLabelFormat(CAttrValue* value)
{
    // A null value counts as empty text, so removing the format clears it.
    const CTextString text = value ? value->getText() : CTextString();
    if (!(text == scale.labelFormat)) {
        scale.labelFormat = text;
        queueAreaUpdate();
    }
    return nullptr;
}

CError* CRuler::attrLabelShift(CAttrValue* value)
{
    double v = 0.0;
    // A missing or unconvertible value, or a change within kEpsilon, leaves the old shift and
    // queues no update.
    if (value && value->toReal(v) && std::fabs(v - labelShift) > CRulerScale::kEpsilon) {
        labelShift = v;
        queueAreaUpdate();
    }
    return nullptr;
}

CError* CRuler::attrLabelSize(CAttrValue* value)
{
    double v = 0.0;
    if (value && value->toReal(v) && std::fabs(v - scale.labelSize) > CRulerScale::kEpsilon) {
        scale.labelSize = v;
        queueAreaUpdate();
    }
    return nullptr;
}

CError* CRuler::attrMinMax(CAttrValue*)
{
    queueAreaUpdate();
    return nullptr;
}

CError* CRuler::attrRulerStepping(CAttrValue* value)
{
    // Parsed straight into the scale's steps; on an error no update is queued.
    if (!parseRulerStepping(value ? value->getText() : CTextString(), scale.steps))
        return steppingError();
    queueAreaUpdate();
    return nullptr;
}

CError* CRuler::onReadoutEditboxShown()
{
    isReadoutEditboxShown = true;
    queueAreaUpdate();
    return nullptr;
}

CError* CRuler::onReadoutEditboxHidden()
{
    isReadoutEditboxShown = false;
    queueAreaUpdate();
    return nullptr;
}

CError* CRuler::onTitlesUpdate()
{
    queueAreaUpdate();
    return nullptr;
}

CError* CRuler::onUpdateRuler()
{
    queueAreaUpdate();
    return nullptr;
}

CError* CRuler::onMouseEnter()
{
    isHovered = true;
    queueAreaUpdate();
    return nullptr;
}

CError* CRuler::onMouseExit()
{
    isHovered = false;
    queueAreaUpdate();
    return nullptr;
}

CError* CRuler::onUIParamChange(const Change& change)
{
    if (change.slot == rulerScaleParamId) {
        queueAreaUpdate();
    } else if (change.slot == rulerSteppingParamId) {
        CTextString text;
        if (CUIParam* param = getUIParam(rulerSteppingParamId))
            param->getText(0, text, -1);
        // Parsed into a local list first, so that a bad or empty parameter text does not reach the
        // scale. The "ruler-stepping" attribute then takes over, and an error comes up only if
        // that is malformed too.
        std::vector<CRulerStep> steps;
        if (parseRulerStepping(text, steps) && !steps.empty())
            scale.steps = steps;
        else if (!parseRulerStepping(getAttrText(CTextString("ruler-stepping")), scale.steps))
            return steppingError();
        queueAreaUpdate();
    }
    return nullptr;
}

CError* CRuler::onUpdateHint()
{
    // Without a label list the present hint stays as it is.
    CValueList* list = channelLabelsLink.resolve();
    if (!list)
        return nullptr;
    CTextString joined;
    for (std::uint32_t i = 0; i < list->values.count(); ++i) {
        if (i > 0)
            joined.appendNarrow(", ");
        joined.append(list->values[i]);
    }
    if (joined.empty())
        joined = CTextString("N/A");
    // Replaced left to right; the search goes on after the inserted text,
    // so a "%s" inside the labels stays.
    const std::string from = hintTemplate.toUtf8();
    const std::string labels = joined.toUtf8();
    std::string hint;
    // With the template "Ch %s" and the labels "L, R", three characters are copied, the match at 3
    // moves i to 5, the end, and the hint is "Ch L, R". A lone "%" at the end compares as one
    // character, does not match and is copied.
    for (std::size_t i = 0; i < from.size();) {
        if (from.compare(i, 2, "%s") == 0) {
            hint += labels;
            i += 2;
        } else {
            hint += from[i++];
        }
    }
    if (CError* error = setAttrText(CTextString("hint"), CTextString(hint.c_str()), true))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CRuler::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    // The base view handles the update first; the ruler's layout follows only if that succeeds.
    if (CError* error = CView::handleViewAreaUpdate(total, clip))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = updateLayout())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

bool CRuler::prepareDraw()
{
    // With hairlines switched off, the base's preparation is not run at all.
    return isShowHairlines && CView::prepareDraw();
}

// Gives the two end points of a hairline, leading away from the anchor by a scaled gap of 3.
// Levels outside 0 to 3 are clamped to the table.
CRuler::CLine CRuler::hairlineLine(std::int32_t level, std::int32_t x, std::int32_t y, double s) const
{
    const auto c = std::int32_t(roundHalfAway(3.0 * s));
    const std::int32_t k = level < 0 ? 0 : (level > 3 ? 3 : level);
    const auto u = std::int32_t(roundHalfAway(hairlineLengths[k] * s));
    // Decides which ends line up. At scale 1, placed on top with y = 100 and lengths 4 and 10 for
    // this level and level 3, f is 6: the short line runs from 91 to 88, the long one from 97 to
    // 88, so the far ends meet. Inward, f is 0 and the short line runs from 97 to 94, level with
    // the long one at the near end.
    const std::int32_t f =
        isHairlineInward ? 0 : std::int32_t(roundHalfAway((hairlineLengths[3] - hairlineLengths[k]) * s));
    switch (area() ? area()->placement() : CViewArea::placementNone) {
    case CViewArea::placementTop:
        return {x, y - c - f, x, y - c - f - u + 1};
    case CViewArea::placementBottom:
        return {x, y + c + f, x, y + c + f + u - 1};
    case CViewArea::placementLeft:
        // Counting both ends, the line covers u pixels here too: x = 100, gap 3, length 4 and f =
        // 0 give 96 to 93, where the right side gives 103 to 106.
        return {x - c - 1 - f, y, x - c - f - u, y};
    case CViewArea::placementRight:
        return {x + c + f, y, x + c + f + u - 1, y};
    default:
        // Without an area or a known side the line shrinks to the anchor point.
        return {x, y, x, y};
    }
}

void CRuler::drawContent(CSectorDrawContext& context) const
{
    const CColor* color = render().colorFor(context, 0);
    if (!color || hairlineAnchors.empty())
        return;
    // The scale goes into gap and lengths alone; the anchors are used as they stand, so they must
    // already be in scaled pixels.
    const double s = render().windowScale();
    for (const auto& [level, anchors] : hairlineAnchors)
        for (const CAnchor& a : anchors) {
            const CLine line = hairlineLine(level, a.x, a.y, s);
            render().drawLine(context, line.x0, line.y0, line.x1, line.y1, 1.0, *color, 255);
        }
}

bool CRuler::isRulerVertical() const
{
    // No area counts as no placement, which makes the ruler horizontal.
    const std::int32_t p = area() ? area()->placement() : CViewArea::placementNone;
    return p == CViewArea::placementLeft || p == CViewArea::placementRight;
}

// Ignored without an area, since the placement decides the direction: 0 to 200 is stored as given
// for a vertical ruler, but as start 200 and end 0 for a horizontal one.
void CRuler::setRuledRange(double start, double end)
{
    if (!area())
        return;
    isRangeGiven = true;
    if (isRulerVertical()) {
        scale.startPixel = start;
        scale.endPixel = end;
    } else {
        scale.startPixel = end;
        scale.endPixel = start;
    }
    // A range from the surface arrives outside any event; a failed layout
    // leaves the last one standing and is reported by the next update.
    if (CError* error = onUpdateRuler())
        delete error;
}

} // namespace nrv
