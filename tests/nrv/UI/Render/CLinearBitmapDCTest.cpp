// The sector bitmap on the GUI platform's shared image: resize rules, the
// allocation error, and blits into a root's back buffer at the bitmap's size
// (a put) and at other sizes (nearest-neighbour).
#include "UI/Render/CLinearBitmapDC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using nrv::CLinearBitmapDC;
using platform::gui::PaintContext;
using platform::gui::Rect;
using platform::gui::Region;
using platform::gui::SharedImage;

// Random values go into all four bytes, so the later comparisons also cover byte 3. An empty
// bitmap is left alone because the loops don't run.
void randomize(nrv::CLinearBitmap& bitmap, std::uint32_t seed)
{
    std::mt19937 random(seed);
    for (std::int32_t y = 0; y < bitmap.height(); ++y)
        for (std::int32_t x = 0; x < bitmap.width() * 4; ++x)
            bitmap.pixelAt(0, y)[x] = static_cast<std::uint8_t>(random());
}

// memcpy reads the four bytes as one native 32-bit number without alignment or aliasing trouble,
// in a form that compares directly with a SharedImage pixel.
std::uint32_t pixelOf(const nrv::CLinearBitmap& bitmap, std::int32_t x, std::int32_t y)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bitmap.pixelAt(x, y), 4);
    return value;
}

SharedImage rootBuffer(std::int32_t width, std::int32_t height, std::uint32_t fill)
{
    SharedImage image = SharedImage::allocate(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            image.row(y)[x] = fill;
    return image;
}

TEST(LinearBitmapDC, ResizeKeepsTheStoreAtTheSameSizeAndEmptiesAtZero)
{
    CLinearBitmapDC bitmap;
    EXPECT_TRUE(bitmap.image().isEmpty());
    ASSERT_EQ(bitmap.resize(256, 128), nullptr);
    // 256 pixels of 4 bytes make 1024, so rows follow each other without padding. The image must
    // report the same stride, since both describe one store.
    EXPECT_EQ(bitmap.stride(), 1024);
    EXPECT_EQ(bitmap.image().width(), 256);
    EXPECT_EQ(bitmap.image().strideBytes(), 1024);
    // The image is a view of the bitmap's own pixels and not a copy, so what is drawn into the
    // bitmap is at once in the image.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(bitmap.image().data()), bitmap.pixels());
    randomize(bitmap, 1);
    const std::uint32_t kept = pixelOf(bitmap, 200, 100);
    std::uint8_t* where = bitmap.pixels();
    ASSERT_EQ(bitmap.resize(256, 128), nullptr);
    // Both the address and the contents survive a resize to the current size, so callers may
    // repeat it without losing what they drew.
    EXPECT_EQ(bitmap.pixels(), where);
    EXPECT_EQ(pixelOf(bitmap, 200, 100), kept);
    // One zero dimension is enough to empty the bitmap. Height 100 is not kept, and the call
    // counts as success, not as an error.
    EXPECT_EQ(bitmap.resize(0, 100), nullptr);
    EXPECT_EQ(bitmap.pixels(), nullptr);
    EXPECT_EQ(bitmap.width(), 0);
    EXPECT_EQ(bitmap.height(), 0);
    EXPECT_TRUE(bitmap.image().isEmpty());
}

TEST(LinearBitmapDC, AnImageHandedOutKeepsItsPixelsAfterARelease)
{
    CLinearBitmapDC bitmap;
    ASSERT_EQ(bitmap.resize(16, 4), nullptr);
    randomize(bitmap, 2);
    const std::uint32_t value = pixelOf(bitmap, 3, 2);
    // This copy holds the pixel store by itself. Releasing the bitmap gives up only the bitmap's
    // hold, so an image already handed on for painting stays readable.
    const SharedImage held = bitmap.image();
    bitmap.release();
    EXPECT_EQ(bitmap.pixels(), nullptr);
    EXPECT_EQ(held.pixel(3, 2), value);
}

TEST(LinearBitmapDC, AStoreThatCannotBeMadeReportsItsSizeAndLeavesTheBitmapEmpty)
{
    struct Case {
        std::int32_t width, height;
        const char* size;
    };
    const Case cases[] = {{40000, 10, "(width=40000, height=10)."},
                          {10, 32768, "(width=10, height=32768)."},
                          {-3, 5, "(width=-3, height=5)."}};
    for (const Case& c : cases) {
        CLinearBitmapDC bitmap;
        // Starting with a good 8 × 8 store shows that a refused size also drops what was there
        // before, rather than leaving old pixels under a failed resize.
        ASSERT_EQ(bitmap.resize(8, 8), nullptr);
        nrv::CError* error = bitmap.resize(c.width, c.height);
        ASSERT_NE(error, nullptr) << c.size;
        nrv::CTextString text;
        ASSERT_TRUE(nrv::errorToText(error, text, false));
        const std::string message = text.narrowChars();
        // rfind with position 0 can only match at the very start, so this asks whether the message
        // begins with the text.
        EXPECT_EQ(message.rfind("CreateDIBSection() error ", 0), 0u) << message;
        EXPECT_NE(message.find(c.size), std::string::npos) << message;
        EXPECT_EQ(bitmap.pixels(), nullptr);
        EXPECT_EQ(bitmap.width(), 0);
        EXPECT_TRUE(bitmap.image().isEmpty());
        // The bitmap comes back to life with the next good size.
        EXPECT_EQ(bitmap.resize(4, 4), nullptr);
        EXPECT_NE(bitmap.pixels(), nullptr);
    }
}

TEST(LinearBitmapDC, CopiesIntoADeviceBitmapMakeItsStore)
{
    // The source is the plain bitmap and the target the image-backed one, never sized before. The
    // copy has to create the target's store, and it must be the kind that image() can hand out.
    nrv::CLinearBitmap source;
    ASSERT_EQ(source.resize(24, 6), nullptr);
    randomize(source, 3);
    CLinearBitmapDC target;
    target.copyAllFrom(source);
    ASSERT_FALSE(target.image().isEmpty());
    EXPECT_EQ(target.image().width(), 24);
    for (std::int32_t y = 0; y < 6; ++y)
        for (std::int32_t x = 0; x < 24; ++x)
            ASSERT_EQ(target.image().pixel(x, y), pixelOf(source, x, y));
}

TEST(LinearBitmapDC, BlitAtItsOwnSizePutsThePixelsThroughTheClip)
{
    CLinearBitmapDC bitmap;
    ASSERT_EQ(bitmap.resize(32, 16), nullptr);
    randomize(bitmap, 4);
    SharedImage root = rootBuffer(100, 50, 0x11223344u);
    // The clip cuts the right column of the bitmap off.
    PaintContext paint(root, 0, 0, Region(Rect::ofSize(0, 0, 40, 50)));
    bitmap.blitTo(paint, 9, 7, 32, 16);
    for (std::int32_t y = 0; y < 50; ++y)
        for (std::int32_t x = 0; x < 100; ++x) {
            // The bitmap would span columns 9 to 40, but the clip ends before 40, so exactly one
            // column is lost. Everywhere else the root must keep its fill, and inside all four
            // bytes are copied, byte 3 included.
            const bool drawn = x >= 9 && x < 40 && y >= 7 && y < 23;
            ASSERT_EQ(root.pixel(x, y), drawn ? pixelOf(bitmap, x - 9, y - 7) : 0x11223344u) << x << "," << y;
        }
}

TEST(LinearBitmapDC, BlitAtOtherSizesTakesTheNearestPixel)
{
    CLinearBitmapDC bitmap;
    ASSERT_EQ(bitmap.resize(256, 128), nullptr);
    randomize(bitmap, 5);
    struct Case {
        std::int32_t width, height;
    };
    // The sizes are an exact half, an exact double and one with no whole ratio. At width 200 the
    // last column, 199, takes source column 199 × 256 / 200 = 254, as the division rounds down.
    for (const Case c : {Case{128, 64}, Case{512, 256}, Case{200, 77}}) {
        SharedImage root = rootBuffer(600, 300, 0);
        PaintContext paint(root, 0, 0, Region(Rect::ofSize(0, 0, 600, 300)));
        bitmap.blitTo(paint, 3, 5, c.width, c.height);
        for (std::int32_t j = 0; j < c.height; ++j)
            for (std::int32_t i = 0; i < c.width; ++i)
                ASSERT_EQ(root.pixel(3 + i, 5 + j), pixelOf(bitmap, i * 256 / c.width, j * 128 / c.height))
                    << c.width << "x" << c.height << " at " << i << "," << j;
        // The first pixels to the right of and below the target must stay at the fill, which shows
        // that the scaled blit ends at the requested size.
        EXPECT_EQ(root.pixel(3 + c.width, 5), 0u);
        EXPECT_EQ(root.pixel(3, 5 + c.height), 0u);
    }
}

TEST(LinearBitmapDC, BlitOfAnEmptyBitmapChangesNothing)
{
    CLinearBitmapDC bitmap;
    SharedImage root = rootBuffer(8, 8, 0xabcdef01u);
    PaintContext paint(root, 0, 0, Region(Rect::ofSize(0, 0, 8, 8)));
    // The bitmap has no store here, so blitTo has to return before it divides by or reads anything
    // of it.
    bitmap.blitTo(paint, 0, 0, 8, 8);
    bitmap.blitTo(paint, 0, 0, 4, 4);
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 8; ++x)
            ASSERT_EQ(root.pixel(x, y), 0xabcdef01u);
}

} // namespace
