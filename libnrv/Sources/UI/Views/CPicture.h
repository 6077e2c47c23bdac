#pragma once
// The picture view (tag "ui:picture"): the first image of the view's
// image-set range, aligned inside the view ("pic-alignment-h" left, center or
// right; "pic-alignment-v" top, center or bottom; anything else is left or
// top), optionally inside a crop border ("crop": "0" for none, else a border
// text such as "TB2" in definition units, drawn in a clip area of its own)
// and optionally repeated across ("is-tiling-x") and down ("is-tiling-y").
// Its compact size is its image's size in definition units. The attributes
// are read once, at init.
//
// UI thread, but for prepareDraw (the pass's thread while the UI thread
// waits) and drawContent (any drawing thread, only reading).
#include "Core/CClassRecord.h"
#include "UI/Views/CView.h"

namespace nrv {

class CPicture : public CView {
public:
    static CObject* create();
    /// The view's tables; the picture adds no handlers of its own.
    static void registerHandlers(CClassRecord& record);

    /// CView's init, then alignment, crop border and tiling.
    CError* init() override;
    /// CView's update, then the crop layer's rectangle and the image's
    /// aligned origin in the picture layer.
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    /// Sets "compact-width" and "compact-height" to the image's unscaled
    /// size (0 by 0 without an image), running their handlers.
    CError* updateCompactSize() override;
    /// The prepared colours of the image's layers; always something to draw.
    bool prepareDraw() override;
    /// Every layer of the image from its origin, tiled as set, at opacity 1.
    void drawContent(CSectorDrawContext& context) const override;

    std::int32_t alignH() const { return mAlignH; }
    std::int32_t alignV() const { return mAlignV; }
    bool hasCrop() const { return mHasCrop; }
    bool isTilingX() const { return mIsTilingX; }
    bool isTilingY() const { return mIsTilingY; }
    /// Left, top, right, bottom in window pixels (not rounded).
    double cropLeft() const { return mCropLeft; }
    double cropTop() const { return mCropTop; }
    double cropRight() const { return mCropRight; }
    double cropBottom() const { return mCropBottom; }
    /// The clip area the image is drawn in.
    std::int32_t pictureLayer() const { return mPictureLayer; }
    std::int32_t imageOriginX() const { return mImageOriginX; }
    std::int32_t imageOriginY() const { return mImageOriginY; }

private:
    std::int32_t mImageOriginX = 0;
    std::int32_t mImageOriginY = 0;
    std::int32_t mAlignH = -1;
    std::int32_t mAlignV = -1;
    double mCropBottom = 0;
    double mCropLeft = 0;
    double mCropRight = 0;
    double mCropTop = 0;
    CViewRender::CPreparedColors mPreparedColors;
    bool mHasCrop = false;
    bool mIsTilingX = false;
    bool mIsTilingY = false;
    std::int32_t mPictureLayer = 0;
};

} // namespace nrv
