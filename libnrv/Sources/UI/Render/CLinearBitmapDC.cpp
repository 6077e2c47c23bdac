/*
 * Keeps the bitmap's pixels in a zeroed, aligned block owned by a shared image, while the base
 * class's fields only borrow the pointer. resize drops the old store before making a new one, and
 * release clears the borrowed pointer together with the images. blitTo hands the image straight to
 * the paint target, or first resamples it into a scratch image when the sizes differ.
 */
#include "UI/Render/CLinearBitmapDC.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CLinearBitmapDC";

CTextString decimal(std::int64_t value)
{
    return CTextString::fromInteger(value, 0, 10);
}

} // namespace

CLinearBitmapDC::~CLinearBitmapDC()
{
    release();
}

void CLinearBitmapDC::release()
{
    // The base's destructor must not free memory it never allocated.
    adoptPixels(nullptr, 0, 0);
    mImage = {};
    mScratch = {};
}

CError* CLinearBitmapDC::resize(std::int32_t width, std::int32_t height)
{
    if (width == mWidth && height == mHeight)
        return nullptr;
    release();
    // A zero side succeeds with the empty bitmap release has just left; a negative side goes on to
    // the error below.
    if (width == 0 || height == 0)
        return nullptr;
    // This code is reported when a side is out of range and no allocation is tried.
    int code = EINVAL;
    void* block = nullptr;
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        // Whole cache lines, as the platform's own images (aligned_alloc wants
        // a multiple of the alignment).
        const std::size_t bytes = (std::size_t(width) * 4 * std::size_t(height) + 63) / 64 * 64;
        // Cleared so that an older errno is not reported; ENOMEM stands in if the allocation fails
        // without setting one.
        errno = 0;
        // For 10 × 10 pixels, 400 bytes are rounded up to 448, seven blocks of 64.
        block = std::aligned_alloc(64, bytes);
        code = errno != 0 ? errno : ENOMEM;
        if (block)
            std::memset(block, 0, bytes);
    }
    if (!block)
        return NRV_NEW_ERROR("@nrvstr_CLinearBitmapDC_resize_CreateDIBSection CreateDIBSection() error %1 (width=%2, "
                             "height=%3).",
                             decimal(code), decimal(width), decimal(height));
    auto* pixels = static_cast<std::uint32_t*>(block);
    // The deleter must be std::free to match aligned_alloc; the block lives until the last holder
    // of the shared pointer lets go.
    mImage = platform::gui::SharedImage::adopt(pixels, width, height, width * 4,
                                               std::shared_ptr<void>(block, [](void* p) { std::free(p); }));
    adoptPixels(reinterpret_cast<std::uint8_t*>(pixels), width, height);
    return nullptr;
}

void CLinearBitmapDC::blitTo(platform::gui::PaintContext& target, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height) const
{
    if (mImage.isEmpty() || width <= 0 || height <= 0)
        return;
    if (width == mWidth && height == mHeight) {
        target.copyFrom(mImage, platform::gui::Rect::ofSize(0, 0, mWidth, mHeight), x, y);
        return;
    }
    // Every scratch pixel is overwritten below, so a reused image needs no clearing.
    if (mScratch.width() != width || mScratch.height() != height)
        mScratch = platform::gui::SharedImage::allocate(width, height);
    if (mScratch.isEmpty())
        return;
    for (std::int32_t j = 0; j < height; ++j) {
        // The product is taken in 64 bits so it cannot overflow, and as j < height the row stays
        // below mHeight: 100 rows shown in 40 take row 97 for j = 39.
        const std::uint32_t* from = mImage.row(std::int32_t(std::int64_t(j) * mHeight / height));
        std::uint32_t* to = mScratch.row(j);
        for (std::int32_t i = 0; i < width; ++i)
            to[i] = from[std::int64_t(i) * mWidth / width];
    }
    target.copyFrom(mScratch, platform::gui::Rect::ofSize(0, 0, width, height), x, y);
}

} // namespace nrv
