#pragma once
// The frame (tags "ui:frame" and "ui:shadow"): nine pieces from the entries
// of the view's image-set range, four corners, four edges and a centre,
// with an opening in the top edge for a caption; or, without borders, the
// whole view in one fill colour. Entries: 0 bottom edge, 1 left edge,
// 2 right edge, 3 top edge (both halves), 4 bottom-left, 5 bottom-right
// (its first layer also gives the fill colour), 6 top-left (its layers give
// the colours of every piece), 7 top-right, 8 centre texture.
//
// Pieces are laid out by column (0 left, 1 middle, 2 right, 3 the right half
// of the top edge) and row (0 top, 1 middle, 2 bottom), each in an image
// layer of its own. Corners wider or taller than the frame share the
// shortfall half and half. With a caption ("path-caption") of width C the
// top edge leaves an opening of C + 2 × gap centred in it, gap = 5 pixels at
// the window scale. The attributes are read once, at init; the layout is
// redone at the first drawing after every move or resize of the view.
//
// UI thread, but for prepareDraw (the pass's thread while the UI thread
// waits) and drawContent (any drawing thread, only reading).
#include "Core/CClassRecord.h"
#include "Core/CTarget.h"
#include "UI/Views/CView.h"

#include <cstdint>

namespace nrv {

class CFrame : public CView {
public:
    static constexpr std::int32_t kColumns = 4;
    static constexpr std::int32_t kRows = 3;

    static CObject* create();
    /// The view's tables; the frame adds no handlers of its own.
    static void registerHandlers(CClassRecord& record);

    /// CView's init, then the caption path, the switches, the texture
    /// offset and, with borders, the twelve piece layers.
    CError* init() override;
    /// CView's update; when it succeeds the layout is redone before the
    /// next drawing.
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    /// The fill colour; with borders the layout when it is dirty and the
    /// pieces' colours. False only without borders and without fill colour.
    bool prepareDraw() override;
    /// The fill (without borders, or in the centre with has-center), then
    /// the pieces column by column.
    void drawContent(CSectorDrawContext& context) const override;

    /// The entry of the image-set range that a piece draws.
    static std::int32_t pieceEntry(std::int32_t column, std::int32_t row);

    bool hasBorders() const { return mHasBorders; }
    bool hasCenter() const { return mHasCenter; }
    bool hasPieces() const { return mHasPieces; }
    bool isLayoutDirty() const { return mIsLayoutDirty; }
    std::int32_t pieceLayer(std::int32_t column, std::int32_t row) const { return mPieceLayers[column][row]; }
    std::int32_t pieceOriginX(std::int32_t column, std::int32_t row) const { return mPieceOrigins[column][row][0]; }
    std::int32_t pieceOriginY(std::int32_t column, std::int32_t row) const { return mPieceOrigins[column][row][1]; }

protected:
    /// The piece rectangles from the view's size, the corners' sizes and
    /// the caption's width.
    virtual void layoutPieces();
    /// Each piece's image origin inside its layer.
    virtual void alignPieces();
    /// Draws what drawContent draws; for derived views that draw more.
    void drawFrame(CSectorDrawContext& context) const;

private:
    /// Columns 3 keeps only its top row; the centre only with a texture.
    bool isPieceDrawn(std::int32_t column, std::int32_t row) const;

    CTarget<CView*> mCaptionTarget;
    const CColor* mFillColor = nullptr;
    std::int32_t mFillShade = 0;
    CViewRender::CPreparedColors mPreparedColors;
    std::int32_t mPieceLayers[kColumns][kRows] = {};
    std::int32_t mPieceOrigins[kColumns][kRows][2] = {};
    bool mHasBorders = true;
    bool mHasCenter = true;
    bool mIsFixedFrame = false;
    bool mHasPieces = false;
    bool mIsIgnoreColorOpacity = false;
    bool mIsTexturedBackground = false;
    bool mIsLayoutDirty = true;
    std::int32_t mTexturedBackgroundOffsetX = 0;
};

} // namespace nrv
