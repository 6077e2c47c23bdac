#pragma once
// The ruler (tag "ui:ruler"): a view along one side of another view, the
// ruled view (attribute "ruled-view"), that draws short hairlines at its
// scale's steps and places label views (created from the run-time template
// "label-tag", reused, never destroyed) at the labelled steps, over a range
// taken from a min-max object ("min-max"). Two optional read-out views
// ("readout-max", "readout-min") are placed over the end labels while the
// ruler is hovered or a read-out title's edit box is open.
//
// Every change (range, ruled view geometry, titles, UI parameters, hover,
// edit box, attributes) only queues an area update; the layout pass in the
// area update (CRulerLayout.cpp) computes everything, and drawContent only
// replays the hairline anchors it left.
//
// UI thread, but for drawContent (any drawing thread, only reading).
#include "Core/CClassRecord.h"
#include "Core/CTarget.h"
#include "Core/CTextStringArray.h"
#include "UI/Views/CView.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CUIParamUpdateHandler.h"
#include "UI/Params/CValueList.h"
#include "UI/Ruler/CRulerScale.h"

#include "UI/Ruler/CSurfaceRuler.h"
#include <cstdint>
#include <map>
#include <vector>

namespace nrv {

class CRuler : public CView, public CUIParamUpdateHandler, public CSurfaceRuler {
public:
    using CView::operator new;
    using CView::operator delete;

    static CObject* create();
    /// The view's tables, the attribute handlers "label-format",
    /// "label-shift", "label-size", "min-max", "ruler-stepping" and the
    /// events "readout-editbox-shown", "readout-editbox-hidden",
    /// "titles-update", "update-hint", "update-ruler".
    static void registerHandlers(CClassRecord& record);

    /// The view's init, the two UI-parameter slots, the links, then the
    /// attributes; fails with "Invalid 'hairline-lengths' value." unless
    /// "hairline-lengths" holds exactly four numbers.
    CError* init() override;
    /// The view's children, the titles list (and its "values-changed"
    /// unless "is-ignore-titles-update"), the channel labels of the hint
    /// when "is-export-channels-to-hint", then "ruler-ready".
    CError* initChilds() override;
    /// The view's handling, then the layout pass.
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    /// Hover only relayouts (the read-outs follow it); the view's hover
    /// commands and state do not run.
    CError* onMouseEnter() override;
    CError* onMouseExit() override;
    CError* onUIParamChange(const Change& change) override;
    /// False (nothing drawn) unless "is-show-hairlines".
    bool prepareDraw() override;
    /// The hairlines in the view's colour, from the last layout's anchors.
    void drawContent(CSectorDrawContext& context) const override;

    static constexpr int kRulerHandlersLine = __LINE__;
    virtual CError* attrLabelFormat(CAttrValue* value);
    virtual CError* attrLabelShift(CAttrValue* value);
    virtual CError* attrLabelSize(CAttrValue* value);
    virtual CError* attrMinMax(CAttrValue* value);
    virtual CError* attrRulerStepping(CAttrValue* value);
    virtual CError* onReadoutEditboxShown();
    virtual CError* onReadoutEditboxHidden();
    virtual CError* onTitlesUpdate();
    /// Joins the channel labels with ", " ("N/A" for none) into every
    /// "%s" of the hint template and stores the result as "hint".
    virtual CError* onUpdateHint();
    virtual CError* onUpdateRuler();
    /// Placed left or right of its ruled view.
    bool isRulerVertical() const override;
    /// A vertical ruler maps start to end; a horizontal one runs from the
    /// end back to the start, as its own scale does. Lays out again.
    void setRuledRange(double start, double end) override;

    /// The layout pass (the area update's second half).
    CError* updateLayout();
    /// The start and end of a line of one hairline anchor (window pixels).
    struct CLine {
        std::int32_t x0, y0, x1, y1;
    };
    /// The line drawn for an anchor of a level at window scale s.
    CLine hairlineLine(std::int32_t level, std::int32_t x, std::int32_t y, double s) const;

    struct CAnchor {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const CAnchor& o) const { return x == o.x && y == o.y; }
    };

    // State (read by the tests and the control surface).
    std::map<std::int32_t, std::vector<CAnchor>> hairlineAnchors;
    std::int32_t hairlineLengths[4] = {0, 0, 0, 0};
    CTextString hintTemplate;
    bool isRangeGiven = false;
    bool isExportChannelsToHint = false;
    bool isHairlineInward = false;
    bool isShowHairlines = false;
    bool isReadoutEditboxShown = false;
    bool isHovered = false;
    bool isShowLabels = false;
    bool isVertical = false;
    double labelFontHeight = 0.0;
    std::vector<CView*> labelViews;
    double labelShift = 0.0;
    CTextString labelTag;
    CTextStringArray labelTitles;
    double rulerSize = 0.0;
    CRulerScale scale;
    std::int32_t rulerScaleParamId = -1;
    std::int32_t rulerSteppingParamId = -1;
    /// Layout passes run, and label views created, so far.
    std::int32_t layoutCount = 0;
    std::int32_t labelViewsCreated = 0;

    CTarget<CValueList*> channelLabelsLink;
    CTarget<CValueList*> titlesLink;
    CTarget<CMinMax*> minMaxLink;
    CTarget<CView*> readoutMaxLink;
    CTarget<CView*> readoutMaxTitleLink;
    CTarget<CView*> readoutMinLink;
    CTarget<CView*> readoutMinTitleLink;
    CTarget<CView*> ruledViewLink;

private:
    /// What the last invalidating layout drew from: a layout that changes
    /// none of it (a band moved, the scale did not) leaves the ruler's
    /// pixels as they are; its labels invalidate themselves.
    struct CDrawnHairlines {
        bool isValid = false;
        std::map<std::int32_t, std::vector<CAnchor>> anchors;
        CRealRect clip;
        double scale = 0.0;
        std::int32_t placement = 0;
        std::int32_t lengths[4] = {0, 0, 0, 0};
        bool isInward = false;
        bool isShown = false;
    };
    /// Whether the hairlines differ from the drawn ones; records them.
    bool takeHairlineChange();
    CDrawnHairlines mDrawn;

    /// Marks the area for the next update pass.
    void queueAreaUpdate();
    CError* steppingError();
    CError* createLabelViews(std::uint32_t count);
};

} // namespace nrv
