#include "UI/Views/CPicture.h"

#include "UI/ViewArea/CViewArea.h"

#include <algorithm>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CPicture";

CError* located(CError* error, int line, const CObject* object)
{
    return addError(error, kSourcePath, line, object->getFullName(), sharedEmptyString());
}

/// Only the second and third words count; every other text is the first side.
std::int32_t decodeAlignment(const CTextString& text, const char* centre, const char* far)
{
    if (text == centre)
        return 0;
    if (text == far)
        return 1;
    return -1;
}

} // namespace

CObject* CPicture::create()
{
    return new CPicture;
}

void CPicture::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
}

CError* CPicture::init()
{
    if (CError* error = CView::init())
        return located(error, __LINE__, this);
    mAlignH = decodeAlignment(getAttrText(CTextString("pic-alignment-h")), "center", "right");
    mAlignV = decodeAlignment(getAttrText(CTextString("pic-alignment-v")), "center", "bottom");
    mCropLeft = mCropTop = mCropRight = mCropBottom = 0;
    // An absent "crop" is an empty border: the picture still gets a layer
    // of its own, only "0" draws straight into the view's content.
    const CTextString crop = getAttrText(CTextString("crop"));
    mHasCrop = !(crop == "0");
    mIsTilingX = getAttrBool(CTextString("is-tiling-x"));
    mIsTilingY = getAttrBool(CTextString("is-tiling-y"));
    if (mHasCrop) {
        double border[4];
        parseBorder(crop, border, false, true);
        mCropLeft = border[0];
        mCropTop = border[1];
        mCropRight = border[2];
        mCropBottom = border[3];
        mPictureLayer = render().addClipArea();
    } else {
        mPictureLayer = render().totalAreaIndex();
    }
    return nullptr;
}

CError* CPicture::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CView::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__, this);
    // A border wider than the view leaves an empty layer, never a negative one.
    if (mHasCrop)
        render().setClipAreaRect(mPictureLayer,
                                 CRealRect{mCropLeft, mCropTop, std::max(0.0, total.width - mCropLeft - mCropRight),
                                           std::max(0.0, total.height - mCropTop - mCropBottom)});
    render().getAlignedImageCoords(0, true, mAlignH, mAlignV, mPictureLayer, mImageOriginX, mImageOriginY);
    return nullptr;
}

CError* CPicture::updateCompactSize()
{
    double width = 0, height = 0;
    render().getImageSize(0, true, false, width, height);
    if (CError* error = setAttrDouble(CTextString("compact-width"), width))
        return located(error, __LINE__, this);
    if (CError* error = setAttrDouble(CTextString("compact-height"), height))
        return located(error, __LINE__, this);
    return nullptr;
}

bool CPicture::prepareDraw()
{
    render().prepareImageColors(0, true, mPreparedColors);
    return true;
}

void CPicture::drawContent(CSectorDrawContext& context) const
{
    // A cross-fade draws each side in its own colour row: those colours
    // come from the row the context names, the selected row's are prepared.
    if (context.colorRow < 0) {
        render().drawLayers(context, 0, true, mPreparedColors, mImageOriginX, mImageOriginY, mPictureLayer, 1.0,
                            mIsTilingX, mIsTilingY, false);
        return;
    }
    CViewRender::CPreparedColors colors;
    render().prepareImageColors(context, 0, true, colors);
    render().drawLayers(context, 0, true, colors, mImageOriginX, mImageOriginY, mPictureLayer, 1.0, mIsTilingX,
                        mIsTilingY, false);
}

} // namespace nrv
