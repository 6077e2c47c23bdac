#pragma once
// A linear bitmap whose pixels are a platform::gui::SharedImage, so a back end
// can present them and a window's paint can copy them without conversion:
// every sector of a window is one. The pixels sit in a 64-byte-aligned block
// of stride width × 4 that the image keeps alive; the framework allocator
// never owns them.
#include "UI/Render/CLinearBitmap.h"

#include <platform/gui/PaintContext.h>
#include <platform/gui/SharedImage.h>

namespace nrv {

class CLinearBitmapDC : public CLinearBitmap {
public:
    /// The longest side a store is made for (the platform's image limit).
    static constexpr std::int32_t kMaxSide = 32767;

    CLinearBitmapDC() = default;
    ~CLinearBitmapDC() override;

    /// The same size keeps the store and the pixels. Otherwise the bitmap is
    /// released and, when both sides are positive, a new zeroed store made.
    /// A store that cannot be made (a side above kMaxSide, no memory) gives
    /// "CreateDIBSection() error <errno> (width=<w>, height=<h>)." and leaves
    /// the bitmap empty.
    CError* resize(std::int32_t width, std::int32_t height) override;
    /// Empties the bitmap: no store, 0 × 0 (images handed out keep their pixels).
    void release();

    /// The pixels as an image the platform can present; empty when the bitmap is.
    const platform::gui::SharedImage& image() const { return mImage; }

    /// Paints the whole bitmap into (x, y, width, height) of target (window
    /// coordinates, through its clip). At the bitmap's own size the pixels
    /// are put as they are; any other size is a nearest-neighbour resample:
    /// target pixel (i, j) of the rectangle takes bitmap pixel
    /// (floor(i × bitmap width ÷ width), floor(j × bitmap height ÷ height)).
    /// Nothing happens for an empty bitmap or a non-positive size. UI thread.
    void blitTo(platform::gui::PaintContext& target, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height) const;

private:
    platform::gui::SharedImage mImage;
    // The resampled copy of the last scaled blit, reused while its size holds.
    mutable platform::gui::SharedImage mScratch;
};

} // namespace nrv
