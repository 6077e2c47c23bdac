/*
 * Prepares a view once per pass, then draws it sector by sector with opacity and cross-fade.
 * prepareForPass stores the colour rows that renderSector reads, so it has to run first.
 * renderSector redirects context.target to scratch layers around drawContent and blends them back,
 * the fade layers inside the opacity layer.
 */
#include "UI/Render/CViewPass.h"

namespace nrv {
namespace {

CBitmapArea areaOf(const CSectorRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

} // namespace

bool prepareForPass(CPassView& view, std::int32_t pass)
{
    CViewPassState& state = view.passState();
    // preparedPass starts at 0, so pass numbers have to start at 1 for the first call to prepare
    // anything.
    if (pass <= state.preparedPass)
        return state.hasContent;
    state.preparedPass = pass;
    // Comes before morph() is read below, since this call may fill the record that morph()
    // returns.
    view.captureVisualStates();
    state.isDisabledInTreeNow = view.isDisabledInTree();
    state.fromRow = -1;
    state.toRow = -1;
    if (!view.sharesColors()) {
        const CViewMorph* morph = view.morph();
        state.fromRow = view.selectColorRow(morph ? morph->fromColorState : sharedEmptyString());
        // Both rows before any sector is drawn: the workers only read them.
        state.toRow = morph && morph->isVisualMorphing ? view.prepareColorRow(morph->toColorState) : state.fromRow;
    }
    state.hasContent = view.prepareDraw();
    return state.hasContent;
}

void renderSector(const CPassView& view, CSectorDrawContext& context)
{
    const CRealRect visible = view.visibleClip();
    const double opacity = view.opacityInTree();
    // The negated test also stops a NaN opacity.
    if (visible.width <= 0.1 || visible.height <= 0.1 || !(opacity >= 0.001) || !context.target)
        return;
    const CViewPassState& state = view.passState();
    const CViewMorph* morph = view.morph();
    const CBitmapArea clip = areaOf(context.clipRect);
    CLinearBitmap* entry = context.target;
    const bool translucent = opacity < 0.999;
    if (translucent) {
        // The layer starts as a copy of the sector, so blending it back changes only what the view
        // drew.
        context.opacityLayer.copyFrom(*entry, clip);
        context.target = &context.opacityLayer;
    }
    CLinearBitmap* drawn = context.target;
    if (morph && morph->isVisualMorphing) {
        context.fromLayer.copyFrom(*drawn, clip);
        context.target = &context.fromLayer;
        context.imageSetRange = &morph->fromImageSetRange;
        double t = morph->morphProgress;
        // A state weighing 0.01 or less is not drawn at all.
        if (1 - t > 0.01) {
            context.colorRow = state.fromRow;
            view.drawContent(context);
            drawn->blendFrom(context.fromLayer, 1 - t, clip);
        }
        // Copied after the first blend, so the second state is drawn over the first: at progress
        // 0.25 they are blended in at 0.75 and then 0.25.
        context.toLayer.copyFrom(*drawn, clip);
        context.target = &context.toLayer;
        context.imageSetRange = &morph->toImageSetRange;
        t = morph->morphProgress;
        if (t > 0.01) {
            context.colorRow = state.toRow;
            view.drawContent(context);
            drawn->blendFrom(context.toLayer, t, clip);
        }
    } else {
        context.imageSetRange = morph ? &morph->fromImageSetRange : &sharedEmptyString();
        context.colorRow = state.fromRow;
        view.drawContent(context);
    }
    // The next view must find the sector's picture here, not a scratch layer.
    context.target = entry;
    if (view.isDebugArea()) {
        CSectorRect r;
        const CViewClipArea* total = view.totalClipArea();
        if (total && total->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
            entry->xorRect({r.x, r.y, r.width, r.height}, 0xff, 0xff, 0xff, 0x40);
    }
    if (translucent)
        entry->blendFrom(context.opacityLayer, opacity, clip);
}

} // namespace nrv
