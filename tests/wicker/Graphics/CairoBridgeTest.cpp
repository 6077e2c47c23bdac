/*
 * Checks the bridge between the platform's paint contexts and bitmaps and Cairo. Most tests make a
 * target image or bitmap, obtain a Cairo context or draw surface for it, draw, and then read the
 * target's pixels directly. Before such a read the drawing must be flushed, or its context or
 * surface ended or detached, because Cairo may still hold it back. Origin and clip are followed in
 * both directions, from the paint context into Cairo and back. The remaining tests cover bitmap
 * handles, BMP loading, PNG writing and the em height of fonts.
 */
#include "GraphicsTestSupport.h"

#include "Wicker/Graphics/CAdaptedCairoSurface.h"
#include "Wicker/Graphics/CairoBridge.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/PaintContext.h"
#include "platform/gui/PixelBuffer.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <cstdint>
#include <memory>
#include <vector>

namespace Wicker::Graphics {
namespace {

using platform::gui::PaintContext;
using platform::gui::Rect;
using platform::gui::Region;
using platform::gui::SharedImage;

// Lets a unique_ptr end the context. The moment of that end matters below: a kept surface can be
// reused once no context draws on it.
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

TEST(CairoBridgeTest, ViewportOriginMovesIntoTheCairoMatrix) {
  SharedImage target = SharedImage::allocate(40, 40);
  PaintContext dc(target, 10, 20, Region(Rect{0, 0, 40, 40}));
  ContextPtr cr(CreateCairoContextForDC(&dc));
  ASSERT_NE(cr, nullptr);
  // The origin is moved, not copied: the paint context is left at zero, otherwise the offset would
  // count twice if both were applied.
  EXPECT_EQ(dc.originX(), 0);
  EXPECT_EQ(dc.originY(), 0);
  cairo_set_source_rgb(cr.get(), 1, 0, 0);
  cairo_rectangle(cr.get(), 0, 0, 1, 1);
  cairo_fill(cr.get());
  // Pixels are read straight from the target, so Cairo has to finish its pending drawing first.
  cairo_surface_flush(cairo_get_target(cr.get()));
  // User point (0, 0) comes out at the former origin (10, 20); (9, 19) just before it stays empty.
  EXPECT_EQ(target.pixel(10, 20), 0xFFFF0000u);
  EXPECT_EQ(target.pixel(9, 19), 0u);
  EXPECT_EQ(target.pixel(0, 0), 0u);
  EXPECT_EQ(GetCairoContextDC(cr.get()), &dc);
}

// Contexts over the same pixels, one after the other, draw on one kept
// surface; one made while another still draws gets a surface (and device
// context) of its own; the pixels are never kept alive by the reuse alone.
TEST(CairoBridgeTest, ContextsReuseTheSurfaceOfTheirPixelsWhenNoneDrawsOnIt) {
  SharedImage target = SharedImage::allocate(8, 8);
  PaintContext first(target, 0, 0, Region(Rect{0, 0, 8, 8}));
  cairo_surface_t* kept = nullptr;
  {
    ContextPtr cr(CreateCairoContextForDC(&first));
    ASSERT_NE(cr, nullptr);
    // Borrowed, without a reference: it is used afterwards solely to compare addresses.
    kept = cairo_get_target(cr.get());
    EXPECT_EQ(GetCairoContextDC(cr.get()), &first);
  }
  // Written by other means between the contexts: the next one sees it.
  target.row(1)[1] = 0xFF00FF00u;
  PaintContext second(target, 0, 0, Region(Rect{0, 0, 8, 8}));
  ContextPtr outer(CreateCairoContextForDC(&second));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(cairo_get_target(outer.get()), kept) << "the same pixels, no context on them: the kept surface";
  EXPECT_EQ(GetCairoContextDC(outer.get()), &second);
  cairo_surface_t* read = cairo_get_target(outer.get());
  cairo_surface_flush(read);
  // The stride is in bytes and a pixel has four, so this is the number of words in a row and [row
  // + 1] is pixel (1, 1).
  const std::size_t row = std::size_t(cairo_image_surface_get_stride(read)) / 4;
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(read))[row + 1], 0xFF00FF00u);
  // Nested: the outer context still draws on the kept surface.
  PaintContext nested(target, 2, 2, Region(Rect{2, 2, 4, 4}));
  // The clip 2 to 4 is in target pixels and is not shifted by the origin (2, 2); painting red
  // therefore covers (3, 3).
  ContextPtr inner(CreateCairoContextForDC(&nested));
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(cairo_get_target(inner.get()), cairo_get_target(outer.get()));
  EXPECT_EQ(GetCairoContextDC(inner.get()), &nested);
  EXPECT_EQ(GetCairoContextDC(outer.get()), &second) << "the nested context leaves the outer one's device context";
  cairo_set_source_rgb(inner.get(), 1, 0, 0);
  cairo_paint(inner.get());
  // The inner context ends first and the outer one goes on drawing, which shows that ending a
  // nested context does not disturb the one around it.
  inner.reset();
  cairo_set_source_rgb(outer.get(), 0, 0, 1);
  cairo_rectangle(outer.get(), 6, 6, 1, 1);
  cairo_fill(outer.get());
  outer.reset();
  // The red of the nested context is still there after the outer one has drawn and ended, so
  // neither surface overwrites the other's result.
  EXPECT_EQ(target.pixel(3, 3), 0xFFFF0000u);
  EXPECT_EQ(target.pixel(6, 6), 0xFF0000FFu);
  EXPECT_EQ(target.pixel(0, 0), 0u);
  // Pixels nobody else holds any more are let go at the next context.
  std::weak_ptr<int> alive;
  // Declared outside the block because the kept surface may refer to this memory after the image
  // and its context are gone.
  std::vector<std::uint32_t> pixels(16);
  {
    auto keeper = std::make_shared<int>(0);
    alive = keeper;
    SharedImage adopted = SharedImage::adopt(pixels.data(), 4, 4, 16, keeper);
    // Gives up the test's own share; from here the image, and whatever the bridge keeps of it, are
    // what hold the owner alive.
    keeper.reset();
    PaintContext dc(adopted, 0, 0, Region(Rect{0, 0, 4, 4}));
    ContextPtr cr(CreateCairoContextForDC(&dc));
    ASSERT_NE(cr, nullptr);
  }
  EXPECT_FALSE(alive.expired()) << "kept with its surface until the next context";
  // A context for different pixels is enough to make the bridge drop the surface it had kept.
  PaintContext again(target, 0, 0, Region(Rect{0, 0, 8, 8}));
  ContextPtr cr(CreateCairoContextForDC(&again));
  EXPECT_TRUE(alive.expired());
}

TEST(CairoBridgeTest, PaintContextClipBoundsTheDrawing) {
  SharedImage target = SharedImage::allocate(30, 30);
  // Two separate rectangles: (10, 10) lies inside their common bounding box but in neither of
  // them, so a clip reduced to its bounds would fail the last check.
  Region clip(Rect{2, 2, 6, 6});
  clip.unite(Rect{20, 20, 25, 25});
  PaintContext dc(target, 0, 0, clip);
  ContextPtr cr(CreateCairoContextForDC(&dc));
  ASSERT_NE(cr, nullptr);
  cairo_set_source_rgb(cr.get(), 0, 0, 1);
  cairo_paint(cr.get());
  cairo_surface_flush(cairo_get_target(cr.get()));
  EXPECT_EQ(target.pixel(3, 3), 0xFF0000FFu);
  EXPECT_EQ(target.pixel(22, 22), 0xFF0000FFu);
  EXPECT_EQ(target.pixel(10, 10), 0u);
}

TEST(CairoBridgeTest, EmptyPaintContextClipDrawsNothing) {
  SharedImage target = SharedImage::allocate(10, 10);
  // An empty region means that nothing may be drawn; it must not be taken for the absence of a
  // clip.
  PaintContext dc(target, 0, 0, Region());
  ContextPtr cr(CreateCairoContextForDC(&dc));
  ASSERT_NE(cr, nullptr);
  cairo_set_source_rgb(cr.get(), 0, 0, 1);
  cairo_paint(cr.get());
  cairo_surface_flush(cairo_get_target(cr.get()));
  EXPECT_EQ(target.pixel(5, 5), 0u);
}

TEST(CairoBridgeTest, NoContextWithoutATarget) {
  EXPECT_EQ(CreateCairoContextForDC(nullptr), nullptr);
  // A paint context over an empty image has no pixels to draw on and is refused like a null one.
  PaintContext dc(SharedImage(), 0, 0, Region());
  EXPECT_EQ(CreateCairoContextForDC(&dc), nullptr);
  EXPECT_EQ(CreateAdaptedSurfaceForDC(nullptr), nullptr);
}

TEST(CairoBridgeTest, TwoRectangleClipBecomesTwoRectangleRegion) {
  SharedImage target = SharedImage::allocate(50, 50);
  PaintContext dc(target, 0, 0, Region(Rect{0, 0, 50, 50}));
  ContextPtr cr(CreateCairoContextForDC(&dc));
  // Both rectangles go into one path before the single cairo_clip. Successive clips intersect, and
  // these two would leave nothing.
  cairo_rectangle(cr.get(), 0, 0, 10, 10);
  cairo_rectangle(cr.get(), 30, 30, 10, 10);
  cairo_clip(cr.get());
  const std::optional<Region> region = RegionFromCairoClip(cr.get());
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(region->rectCount(), 2u);
  // The clip set in Cairo goes back to the paint context as the same two rectangles, with the gap
  // around (20, 20) still outside.
  ApplyCairoClipToDC(cr.get(), &dc);
  EXPECT_EQ(dc.clip().rectCount(), 2u);
  EXPECT_TRUE(dc.clip().contains(5, 5));
  EXPECT_TRUE(dc.clip().contains(35, 35));
  EXPECT_FALSE(dc.clip().contains(20, 20));
}

TEST(CairoBridgeTest, RotatedClipBecomesItsBoundingBox) {
  SharedImage target = SharedImage::allocate(60, 60);
  PaintContext dc(target, 0, 0, Region(Rect{0, 0, 60, 60}));
  ContextPtr cr(CreateCairoContextForDC(&dc));
  cairo_translate(cr.get(), 30, 30);
  // The square of side 20 stands on its corner, so it reaches 10 * sqrt(2), about 14, from the
  // centre at 30. A region of whole rectangles can't follow the slanted edges and becomes the one
  // box from about 16 to 44; the tolerance covers rounding to whole pixels.
  cairo_rotate(cr.get(), 3.14159265358979323846 / 4);
  cairo_rectangle(cr.get(), -10, -10, 20, 20);
  cairo_clip(cr.get());
  const std::optional<Region> region = RegionFromCairoClip(cr.get());
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(region->rectCount(), 1u);
  const Rect box = region->bounds();
  EXPECT_NEAR(box.left, 30 - 14, 1);
  EXPECT_NEAR(box.right, 30 + 14, 1);
}

TEST(CairoBridgeTest, CairoTranslationGoesBackToThePaintContext) {
  SharedImage target = SharedImage::allocate(10, 10);
  PaintContext dc(target, 0, 0, Region(Rect{0, 0, 10, 10}));
  ContextPtr cr(CreateCairoContextForDC(&dc));
  cairo_translate(cr.get(), 3.5, -2.5);
  ApplyCairoOriginToDC(cr.get(), &dc);
  // Halves round away from zero: 3.5 becomes 4 and -2.5 becomes -3.
  EXPECT_EQ(dc.originX(), 4);
  EXPECT_EQ(dc.originY(), -3);
}

TEST(CairoBridgeTest, AdaptedSurfaceHandsThePaintContextBackOnce) {
  SharedImage target = SharedImage::allocate(20, 20);
  PaintContext dc(target, 5, 5, Region(Rect{0, 0, 20, 20}));
  std::unique_ptr<IAdaptedDrawSurface> surface(CreateAdaptedSurfaceForDC(&dc));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetInterface(kDeviceContextInterfaceId), &dc);
  surface->GetSource()->SetRGB(0, 1, 0);
  surface->GetPath()->Rectangle(0, 0, 2, 2);
  surface->FillPath();
  // Detach ends the drawing and returns the paint context; the target is read right after it
  // without a separate flush. A second call gives null, so the context can't be handed back twice.
  EXPECT_EQ(surface->Detach(), &dc);
  EXPECT_EQ(target.pixel(5, 5), 0xFF00FF00u);
  EXPECT_EQ(target.pixel(7, 7), 0u);
  EXPECT_EQ(surface->Detach(), nullptr);
  // Drawn after the hand-back, the paint context's own drawing lies above.
  dc.fillRect(Rect{5, 5, 6, 6}, 0xFF123456u);
  // The fill at 5, 5 hits target pixel (5, 5): the initial origin of (5, 5) is not added to it.
  EXPECT_EQ(target.pixel(5, 5), 0xFF123456u);
}

// `what` labels the failure message of a depth.
struct ShadowCase {
  int depth;
  const char* what;
};

// These depths are drawn on a separate Cairo surface, the shadow, and copied into the bitmap
// later. Code that reads the bitmap while the surface is alive sees the old pixels unless it
// flushes first.
TEST(CairoBridgeTest, SmallDepthsDrawThroughAShadow) {
  const ShadowCase cases[] = {{24, "24"}, {16, "16"}, {8, "8"}, {1, "1"}};
  for (const ShadowCase& c : cases) {
    CDIBBitmap bitmap(Core::C2DSize(9, 5), c.depth);
    ASSERT_NE(bitmap.GetHandle(), nullptr) << c.what;
    {
      std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
      ASSERT_NE(surface, nullptr) << c.what;
      EXPECT_TRUE(
          IsCairoShadow(cairo_get_target(static_cast<cairo_t*>(surface->GetInterface(kCairoContextInterfaceId)))));
      surface->GetSource()->SetRGB(1, 1, 1);
      surface->GetPath()->Rectangle(2, 1, 1, 1);
      surface->FillPath();
      // Nothing reaches the bitmap before a flush or the surface's end.
      EXPECT_EQ(bitmap.GetHandle()->getPixel(2, 1), platform::gui::Rgb{}) << c.what;
    }
    // The block above has ended the surface, and with it the shadow was copied back.
    const platform::gui::Rgb white{255, 255, 255};
    const platform::gui::Rgb black{};
    const platform::gui::Rgb got = bitmap.GetHandle()->getPixel(2, 1);
    // 16-bit pixels read back as bare five-bit values, so white is 31 in each channel and not 255.
    if (c.depth == 16)
      EXPECT_EQ(got, (platform::gui::Rgb{31, 31, 31})) << c.what;
    else
      EXPECT_EQ(got, white) << c.what;
    // The right and lower neighbours stay black, so the copy back neither shifts nor widens the
    // one pixel drawn.
    EXPECT_EQ(bitmap.GetHandle()->getPixel(3, 1), black) << c.what;
    EXPECT_EQ(bitmap.GetHandle()->getPixel(2, 2), black) << c.what;
  }
}

TEST(CairoBridgeTest, FlushCopiesTheShadowBack) {
  CDIBBitmap bitmap(Core::C2DSize(4, 4), 24);
  std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  surface->GetSource()->SetRGB(1, 0, 0);
  surface->Paint();
  // The surface stays alive here, so it is the flush and not its destruction that brings the
  // pixels over.
  surface->Flush();
  // Bytes lie blue, green, red, so a red fill shows in the third byte. The whole bitmap is
  // painted, so the row order does not matter.
  const std::uint8_t* bgr = bitmap.GetData();
  EXPECT_EQ(bgr[0], 0);
  EXPECT_EQ(bgr[1], 0);
  EXPECT_EQ(bgr[2], 255);
}

TEST(CairoBridgeTest, ThirtyTwoBitBitmapsAreDrawnInPlace) {
  CDIBBitmap bitmap(Core::C2DSize(4, 4), 32);
  std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  EXPECT_FALSE(IsCairoShadow(cairo_get_target(static_cast<cairo_t*>(surface->GetInterface(kCairoContextInterfaceId)))));
  // Cairo works on the very memory of the bitmap, so there is no shadow to copy back.
  EXPECT_EQ(cairo_image_surface_get_data(
                cairo_get_target(static_cast<cairo_t*>(surface->GetInterface(kCairoContextInterfaceId)))),
            bitmap.GetData());
}

TEST(CairoBridgeTest, BitmapHandles) {
  EXPECT_EQ(CreateDIBSectionBitmap(Core::C2DSize(0, 5), 32), nullptr);
  EXPECT_EQ(CreateDIBSectionBitmap(Core::C2DSize(5, -1), 32), nullptr);
  // A depth of 12 is not supported; the size alone would be fine.
  EXPECT_EQ(CreateDIBSectionBitmap(Core::C2DSize(5, 5), 12), nullptr);
  // 100000 * 100000 * 4 is 40000000000 bytes, beyond 32 bits; the request has to fail rather than
  // wrap round to a small buffer.
  EXPECT_EQ(CreateDIBSectionBitmap(Core::C2DSize(100000, 100000), 32), nullptr);
  HBITMAP grey = CreateDIBSectionBitmap(Core::C2DSize(3, 2), 8);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(GetBitmapBitsPerPixel(grey), 8);
  EXPECT_EQ(GetBitmapSize(grey), Core::C2DSize(3, 2));
  grey->setPixel(1, 1, {77, 77, 77});
  EXPECT_EQ(grey->getPixel(1, 1), (platform::gui::Rgb{77, 77, 77})) << "grey palette";
  // A raw handle has no owner object, so the test frees it itself.
  DeleteBitmapHandle(grey);
  // The query functions accept a null handle and answer with an empty size, depth 0 and no bits.
  EXPECT_EQ(GetBitmapSize(nullptr), Core::C2DSize());
  EXPECT_EQ(GetBitmapBitsPerPixel(nullptr), 0);
  EXPECT_EQ(GetBitmapBits(nullptr), nullptr);
}

// The temporary stream closes at the end of the statement, so the file is complete when a test
// loads it. Binary mode keeps the bytes unchanged.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// A one-pixel bottom-up BI_RGB file.
std::vector<std::uint8_t> OnePixelBmp(int depth, std::vector<std::uint8_t> pixel) {
  // A 24-bit pixel of 3 bytes gets one byte of padding, a 32-bit pixel fills the row by itself;
  // either way the data is 4 bytes and the file size below holds for both.
  pixel.resize(4, 0); // rows padded to 4 bytes
  const std::uint32_t fileSize = 14 + 40 + 4;
  std::vector<std::uint8_t> b = {'B', 'M'};
  // Appends the lowest byte first, as the format wants, whatever the byte order of the machine.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
  };
  u32(fileSize);
  u32(0);
  // The pixels start after the two headers, 14 + 40 = 54.
  u32(54);
  u32(40);
  u32(1);
  // A positive height marks the rows as bottom-up; with one row the order makes no difference.
  u32(1);
  u16(1);
  u16(std::uint16_t(depth));
  u32(0);
  u32(4);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  b.insert(b.end(), pixel.begin(), pixel.end());
  return b;
}

// File pixels are blue, green, red, alpha. With alpha 128 each colour is scaled by 128 / 255: red
// 50 to 25 (0x19), green 100 to 50 (0x32), blue 200 to 100 (0x64), giving 0x80193264. A 32-bit
// file whose alpha is zero is taken as having none and loads opaque, like the 24-bit one.
TEST(CairoBridgeTest, BitmapFilesLoadAsPremultipliedThirtyTwoBits) {
  lmx::test::TempFolder folder;
  struct FileCase {
    const char* name;
    int depth;
    std::vector<std::uint8_t> pixel;
    std::uint32_t expected;
    bool hasAlpha;
  };
  const FileCase cases[] = {
      {"alpha.bmp", 32, {200, 100, 50, 128}, 0x80193264u, true},
      {"opaque24.bmp", 24, {200, 100, 50}, 0xFF3264C8u, false},
      {"zeroalpha.bmp", 32, {200, 100, 50, 0}, 0xFF3264C8u, false},
  };
  for (const FileCase& c : cases) {
    const std::string path = folder.path() + "/" + c.name;
    WriteFile(path, OnePixelBmp(c.depth, c.pixel));
    // Starts as the opposite of what is expected, so the check fails if the loader leaves the flag
    // unset.
    bool hasAlpha = !c.hasAlpha;
    HBITMAP bitmap = LoadBitmapFile(path.c_str(), &hasAlpha);
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(GetBitmapBitsPerPixel(bitmap), 32) << c.name;
    std::uint32_t word;
    std::memcpy(&word, GetBitmapBits(bitmap), 4);
    EXPECT_EQ(word, c.expected) << c.name;
    EXPECT_EQ(hasAlpha, c.hasAlpha) << c.name;
    DeleteBitmapHandle(bitmap);
  }
  // The flag pointer may be null when the caller does not need the answer.
  EXPECT_EQ(LoadBitmapFile(nullptr, nullptr), nullptr);
  EXPECT_EQ(LoadBitmapFile("", nullptr), nullptr);
  // Five bytes, too few for the headers: the file opens but can't be parsed, and the result is
  // null.
  WriteFile(folder.path() + "/broken.bmp", {'B', 'M', 1, 2, 3});
  EXPECT_EQ(LoadBitmapFile((folder.path() + "/broken.bmp").c_str(), nullptr), nullptr);
}

TEST(CairoBridgeTest, FontEmHeightFollowsTheHeightSignRule) {
  // A positive height is that of the cell and includes the internal leading, 16 - 3 = 13; a
  // negative one is the em height itself, so its leading is not subtracted.
  EXPECT_EQ(FontEmHeightFromLogFont(16, 3), 13);
  EXPECT_EQ(FontEmHeightFromLogFont(-16, 3), 16);
  EXPECT_EQ(GetFontEmHeight(nullptr, nullptr), 0);
  platform::gui::Fonts fonts;
  platform::gui::FontDescription d;
  d.face = "DejaVu Sans";
  d.height = -16;
  const platform::gui::Font em = fonts.resolve(d);
  // The checks below need a font that resolved; without one the test stops here.
  ASSERT_FALSE(em.isNull());
  EXPECT_DOUBLE_EQ(GetFontEmHeight(&em, nullptr), 16);
  d.height = 16;
  const platform::gui::Font cell = fonts.resolve(d);
  EXPECT_NEAR(GetFontEmHeight(&cell, nullptr), 16 - cell.metrics().internalLeading, 1e-9);
  // Demands that the leading is more than zero, as the check above would otherwise also pass if it
  // were never subtracted.
  EXPECT_LT(GetFontEmHeight(&cell, nullptr), 16);
}

TEST(CairoBridgeTest, BitmapsWriteToPng) {
  lmx::test::TempFolder folder;
  CDIBBitmap bitmap(Core::C2DSize(3, 3), 8);
  const std::string path = folder.path() + "/out.png";
  // An 8-bit bitmap is enough; the caller need not convert it to 32 bits first.
  EXPECT_TRUE(WriteBitmapToPNG(bitmap, path.c_str()));
  EXPECT_TRUE(std::ifstream(path).good());
  CDIBBitmap empty(Core::C2DSize(0, 0), 32);
  // A bitmap without pixels is reported by the return value.
  EXPECT_FALSE(WriteBitmapToPNG(empty, (folder.path() + "/none.png").c_str()));
}

} // namespace
} // namespace Wicker::Graphics
