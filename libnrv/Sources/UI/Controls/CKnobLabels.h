#pragma once
// The ring of scale labels around a knob (tag "ui:knob-labels"): a picture
// (the label background) that owns one caption per text of its value-list
// child "scale", created from the run-time template "knob-labels-label-tag"
// ("placement" overlay, centred text, "label-width" × "label-height") and
// placed on an arc of "label-radius" (unscaled units) around its centre,
// from the lower left over the top to the lower right (KnobMath.h). With
// "use-small-circles" only every third value gets a label and the picture
// is not drawn. The knob shows the ring by the state "show"; the labels are
// rebuilt whenever the list announces "values-changed".
//
// UI thread, but for prepareDraw and drawContent (see CPicture.h).
#include "Core/CTarget.h"
#include "UI/Views/CPicture.h"
#include "UI/Params/CValueList.h"

#include <vector>

namespace nrv {

class CKnobLabels : public CPicture {
public:
    static CObject* create();
    /// The picture's tables, then "scale-values-change".
    static void registerHandlers(CClassRecord& record);

    CError* init() override;
    /// Binds ".scale" and builds the labels.
    CError* initChilds() override;
    /// The picture's update, then every label's corner on the arc.
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    void drawContent(CSectorDrawContext& context) const override;

    /// Releases the labels and creates one per scale text.
    static constexpr int kKnobLabelsHandlersLine = __LINE__;
    virtual CError* onScaleValuesChange();

    /// In value order; null where a value gets no label.
    const std::vector<CView*>& labels() const { return mLabels; }
    double labelRadius() const { return mLabelRadius; }
    bool useSmallCircles() const { return mUseSmallCircles; }

private:
    CError* located(CError* error, int line) const;

    std::vector<CView*> mLabels;
    double mLabelRadius = 0;
    double mLabelWidth = 0;
    double mLabelHeight = 0;
    CTarget<CValueList*> mScale;
    bool mUseSmallCircles = false;
};

} // namespace nrv
