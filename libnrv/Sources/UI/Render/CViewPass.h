#pragma once
// The two view operations of a rendering pass: prepareForPass, once per view
// and pass on the pass's thread, and renderSector, once per view and sector
// on the pass's thread or a pool thread, with opacity layers and the
// cross-fade between two visual states around the view's drawContent.
//
// Threads: one view may be drawn into several sectors at once, so
// renderSector never writes to the view. Everything its drawing reads is made
// in prepareForPass: the colour rows of both visual states are looked up (and
// appended when missing) there, and renderSector only hands the prepared row
// to drawContent through the draw context.
#include "Core/CTextString.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/ViewArea/CRealRect.h"
#include "UI/Render/CViewClipArea.h"

#include <cstdint>

namespace nrv {

/// Where a view draws in one sector, and the sector's scratch bitmaps.
struct CSectorDrawContext {
    /// The bitmap drawing goes to now; the sector's picture between views.
    CLinearBitmap* target = nullptr;
    std::int32_t sectorX = 0, sectorY = 0;
    std::int32_t sectorWidth = 256, sectorHeight = 128;
    /// The image-set range of the visual state being drawn (never null
    /// inside drawContent).
    const CTextString* imageSetRange = nullptr;
    /// The colour row to draw with: a row prepared for the state being drawn,
    /// or −1 for the table's selected row (a view sharing another's colours).
    std::int32_t colorRow = -1;
    /// The part of the sector to redraw, relative to its corner.
    CSectorRect clipRect;
    std::int32_t sectorColumn = 0, sectorRow = 0;
    CLinearBitmap opacityLayer, fromLayer, toLayer;
};

/// A cross-fade between two visual states; t = morphProgress from 0 to 1.
struct CViewMorph {
    bool isVisualMorphing = false;
    double morphProgress = 0;
    CTextString fromColorState, fromImageSetRange;
    CTextString toColorState, toImageSetRange;
};

/// The per-pass cache a view keeps for the pass.
struct CViewPassState {
    std::int32_t preparedPass = 0;
    bool hasContent = false;
    bool isDisabledInTreeNow = false;
    std::int32_t fromRow = -1;
    std::int32_t toRow = -1;
};

/// What the pass needs of a view.
class CPassView {
public:
    virtual CViewPassState& passState() = 0;
    virtual const CViewPassState& passState() const = 0;
    /// Whether the view has anything to draw this pass (pass thread).
    virtual bool prepareDraw() = 0;
    virtual bool isDisabledInTree() const = 0;
    virtual double opacityInTree() const = 0;
    /// The visible part of the view, as its area holds it.
    virtual CRealRect visibleClip() const = 0;
    /// Copies what the drawing reads of the view's visual states into the
    /// record morph() hands out, so the drawing threads never read the
    /// live states. Pass thread, first thing each pass; nothing by default.
    virtual void captureVisualStates() {}
    /// Null while the view has no state record.
    virtual const CViewMorph* morph() const = 0;
    virtual bool sharesColors() const = 0;
    /// The index of the colour row of a state, appended when missing. Pass
    /// thread only.
    virtual std::int32_t prepareColorRow(const CTextString& state) = 0;
    /// prepareColorRow for the state shown, which also becomes the table's
    /// selected row: what the view's own colour queries read until the next
    /// pass. Pass thread only (the user-interface thread waits).
    virtual std::int32_t selectColorRow(const CTextString& state) { return prepareColorRow(state); }
    /// Draws into context.target through context.clipRect; may run on
    /// several threads at once for different contexts.
    virtual void drawContent(CSectorDrawContext& context) const = 0;
    virtual bool isDebugArea() const = 0;
    virtual const CViewClipArea* totalClipArea() const = 0;

protected:
    ~CPassView() = default;
};

/// Prepares once per pass number: the first call for a pass captures the
/// visual states, refreshes the disabled flag, prepares the colour rows of both visual states (unless the
/// colours are shared; the shown one is selected) and caches prepareDraw's answer; later calls with the
/// same or a lower number return the cached answer.
bool prepareForPass(CPassView& view, std::int32_t pass);
/// Draws the view into the context's sector (see the file comment).
void renderSector(const CPassView& view, CSectorDrawContext& context);

} // namespace nrv
