/*
 * Checks the DIB-section and Cairo bitmaps down to their bytes: pixels are written through the
 * pixel access a bitmap creates and compared with raw memory, or raw memory is filled and read
 * back through the access. Other tests follow the ownership of a handle through sharing,
 * attaching, detaching and deleting, and pin what empty, resized and unsupported bitmaps answer.
 * The accesses and draw surfaces a bitmap creates belong to the caller, hence the unique_ptr
 * around them; each is declared after its bitmap so that it is destroyed first.
 */
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CImageCatalog.h"
#include "Wicker/Graphics/CCairoBitmap.h"
#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include "platform/gui/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace Wicker::Graphics {
namespace {

// `memoryRow` counts strides from GetData(), so it is a row of the buffer and not the y of a
// point. memcpy reads the word without relying on its alignment.
std::uint16_t Word16(const CDIBBitmap& bitmap, int memoryRow, int x) {
  const int stride = bitmap.GetHandle()->strideBytes();
  std::uint16_t w;
  std::memcpy(&w, bitmap.GetData() + memoryRow * stride + x * 2, 2);
  return w;
}

// `read` differs from `written` where the depth loses information. 16 bits give back the bare
// five-bit values, 255 >> 3 = 31, 128 >> 3 = 16 and 8 >> 3 = 1, not scaled up again; 8 bits give
// one grey for the three channels, (100 + 2 * 50 + 10) / 4 = 52.
struct PixelCase {
  int depth;
  RGBColor written;
  RGBColor read;
};

TEST(BitmapTest, PixelAccessByDepth) {
  const PixelCase cases[] = {
      {32, {10, 20, 30}, {10, 20, 30}},
      {24, {10, 20, 30}, {10, 20, 30}},
      {16, {255, 128, 8}, {31, 16, 1}},
      {8, {100, 50, 10}, {52, 52, 52}},
  };
  for (const PixelCase& c : cases) {
    CDIBBitmap bitmap(Core::C2DSize(5, 3), c.depth);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    ASSERT_NE(access, nullptr) << c.depth;
    access->SetPixel({3, 1}, c.written);
    EXPECT_EQ(access->GetPixel({3, 1}), c.read) << c.depth;
    // The left neighbour must still be black: a wrong byte offset for the depth would spill into
    // it.
    EXPECT_EQ(access->GetPixel({2, 1}), RGBColor{}) << c.depth;
  }
}

TEST(BitmapTest, ThirtyTwoBitWritesAreOpaque) {
  CDIBBitmap bitmap(Core::C2DSize(2, 2), 32);
  std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  access->SetPixel({1, 1}, {10, 20, 30});
  std::uint32_t w;
  // Point (1, 1) of a 2 x 2 bitmap is word 1 * 2 + 1 = 3 of the buffer, so 32-bit rows lie top
  // down. The alpha byte is FF although the colour written carries none.
  std::memcpy(&w, bitmap.GetData() + 3 * 4, 4);
  EXPECT_EQ(w, 0xFF0A141Eu);
}

TEST(BitmapTest, SixteenBitPointZeroIsTheLastMemoryRow) {
  CDIBBitmap bitmap(Core::C2DSize(3, 4), 16);
  std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  access->SetPixel({0, 0}, {255, 128, 8});
  // With 4 rows, y = 0 lands in memory row 3, the reverse of the 32-bit layout. The word is 31 <<
  // 10 | 16 << 5 | 1 = 0x7E01, the top bit left clear.
  EXPECT_EQ(Word16(bitmap, 3, 0), 0x7E01);
  EXPECT_EQ(Word16(bitmap, 0, 0), 0);
}

TEST(BitmapTest, EightBitStoresTheWeightedGrey) {
  CDIBBitmap bitmap(Core::C2DSize(3, 1), 8);
  std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  access->SetPixel({1, 0}, {100, 50, 10});
  // With a single row the x of the point is the byte offset, whatever the row order.
  EXPECT_EQ(bitmap.GetData()[1], 52);
}

TEST(BitmapTest, MasksArePixelAccessedMsbFirstWithCheckedCoordinates) {
  CDIBBitmap mask(Core::C2DSize(10, 2), 1);
  ASSERT_NE(mask.GetHandle(), nullptr);
  EXPECT_EQ(mask.GetBitsPerPixel(), 1);
  std::unique_ptr<IRGBPixelAccess> access(mask.CreatePixelAccess());
  ASSERT_NE(access, nullptr);
  const int stride = 4; // 10 bits padded to a 32-bit row
  struct Case {
    Core::C2DPoint point;
    RGBColor colour;
    bool white; // (r + 2g + b) / 4 >= 128
  };
  // The colours sit on both sides of the threshold: {127, 128, 128} sums to 511 and 511 / 4 = 127
  // is black, {0, 255, 2} sums to 512 and gives 128, white. The x values 8 and 9 reach the second
  // byte of a row.
  const Case cases[] = {
      {{0, 0}, {255, 255, 255}, true}, {{1, 0}, {128, 128, 128}, true}, {{2, 0}, {127, 128, 128}, false},
      {{9, 0}, {0, 255, 0}, false},    {{8, 1}, {0, 255, 2}, true},     {{9, 1}, {0, 0, 0}, false},
  };
  for (const Case& c : cases)
    access->SetPixel(c.point, c.colour);
  const std::uint8_t* bits = mask.GetData();
  EXPECT_EQ(bits[0], 0xC0); // pixels 0 and 1 of row 0, most significant bit first
  EXPECT_EQ(bits[1], 0x00);
  EXPECT_EQ(bits[stride + 1], 0x80); // pixel 8 of row 1
  for (const Case& c : cases) {
    const std::uint8_t v = c.white ? 255 : 0;
    EXPECT_EQ(access->GetPixel(c.point), (RGBColor{v, v, v})) << c.point.GetX() << "," << c.point.GetY();
  }
  // Outside: reads give the invalid colour's bytes, writes change nothing.
  for (Core::C2DPoint outside : {Core::C2DPoint(-1, 0), Core::C2DPoint(10, 0), Core::C2DPoint(0, 2)}) {
    // x = 10 is outside although the padded row has room for 32 bits, so the check has to go by
    // the width and not the stride. White is written because a stray write would then set a bit.
    access->SetPixel(outside, {255, 255, 255});
    EXPECT_EQ(access->GetPixel(outside), (RGBColor{255, 255, 255}));
  }
  EXPECT_EQ(bits[0], 0xC0);
  EXPECT_EQ(bits[stride + 1], 0x80);
  EXPECT_EQ(bits[2 * stride - 1], 0x00);
  // A 1-bit hit mask is read as full bytes.
  EXPECT_EQ(GetBitmapPixel(mask, {1, 0}), (RGBColor{255, 255, 255}));
}

TEST(BitmapTest, DepthsWithoutPixelsHaveNoPixelAccess) {
  // The size is a valid one, so the depth alone is why there are no pixels.
  for (int depth : {4, 2, 0}) {
    CDIBBitmap bitmap(Core::C2DSize(8, 8), depth);
    EXPECT_EQ(bitmap.GetData(), nullptr) << depth;
    EXPECT_EQ(bitmap.CreatePixelAccess(), nullptr) << depth;
  }
}

TEST(BitmapTest, SharesCountAtomicallyAndFreeOnce) {
  // The creator counts as a sharer, so two calls to Share make three. Each sharer is an object of
  // its own that its holder deletes.
  auto* bitmap = new CDIBBitmap(Core::C2DSize(4, 4), 32);
  ISharedBitmap* second = bitmap->Share();
  ISharedBitmap* third = static_cast<const CDIBBitmap*>(bitmap)->Share();
  EXPECT_EQ(bitmap->GetShareCount(), 3);
  EXPECT_EQ(second->GetHandle(), bitmap->GetHandle());
  // Deleting the first object takes one off the count, 3 to 2; the handle stays with the other
  // two.
  delete bitmap;
  EXPECT_EQ(third->GetShareCount(), 2);
  EXPECT_EQ(third->GetSize(), Core::C2DSize(4, 4)) << "the pixels live while a sharer does";
  delete second;
  delete third; // the sanitizer tree catches a double or missing free
}

TEST(BitmapTest, AttachLeavesOtherSharersTheOldHandle) {
  CSharedBitmap first(CreateDIBSectionBitmap(Core::C2DSize(2, 2), 32));
  std::unique_ptr<ISharedBitmap> second(first.Share());
  // Attach gives up the share of the old handle, which leaves `second` as its sole holder with a
  // count of 1.
  first.Attach(CreateDIBSectionBitmap(Core::C2DSize(6, 6), 32));
  EXPECT_EQ(first.GetSize(), Core::C2DSize(6, 6));
  EXPECT_EQ(second->GetSize(), Core::C2DSize(2, 2));
  EXPECT_EQ(second->GetShareCount(), 1);
}

TEST(BitmapTest, NonPositiveSizesGiveEmptyBitmaps) {
  const Core::C2DSize sizes[] = {{0, 5}, {5, 0}, {-1, 4}};
  for (const Core::C2DSize& size : sizes) {
    CDIBBitmap bitmap(size, 32);
    EXPECT_EQ(bitmap.GetHandle(), nullptr);
    EXPECT_EQ(bitmap.GetSize(), Core::C2DSize());
    EXPECT_EQ(bitmap.GetData(), nullptr);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 32) << "the requested depth is kept";
    EXPECT_EQ(bitmap.CreateDrawSurface(nullptr), nullptr);
    EXPECT_EQ(bitmap.CreatePixelAccess(), nullptr);
    // Clear has to accept a bitmap without a handle; here it is enough that the call returns.
    bitmap.Clear();
  }
}

TEST(BitmapTest, ResizeKeepsTheDepthAndEmptiesOnTheSameSize) {
  CDIBBitmap bitmap(Core::C2DSize(2, 2), 24);
  bitmap.Resize(Core::C2DSize(7, 3));
  EXPECT_EQ(bitmap.GetSize(), Core::C2DSize(7, 3));
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
  // Asking for the size the bitmap already has drops its pixels, so a caller that wants to keep
  // them must compare the sizes before calling Resize.
  bitmap.Resize(Core::C2DSize(7, 3));
  EXPECT_EQ(bitmap.GetHandle(), nullptr);
  bitmap.Resize(Core::C2DSize(0, 3));
  EXPECT_EQ(bitmap.GetHandle(), nullptr);
}

TEST(BitmapTest, ClearZeroesEveryRow) {
  const int depths[] = {8, 16, 24, 32};
  for (int depth : depths) {
    CDIBBitmap bitmap(Core::C2DSize(5, 3), depth);
    // A non-zero fill comes first, as fresh memory may already be zero and would hide a row that
    // Clear skipped.
    std::memset(bitmap.GetData(), 0xAB, bitmap.GetHandle()->byteSize());
    bitmap.Clear();
    for (std::size_t i = 0; i < bitmap.GetHandle()->byteSize(); ++i)
      ASSERT_EQ(bitmap.GetData()[i], 0) << depth << " byte " << i;
  }
}

TEST(BitmapTest, DisownedAdapterLeavesThePixelsAlive) {
  HBITMAP handle = CreateDIBSectionBitmap(Core::C2DSize(3, 3), 32);
  {
    CBitmapAdapter adapter(handle);
    // From here the adapter's destructor leaves the handle alone, which reading its size after the
    // block relies on.
    adapter.DisownHandle();
  }
  EXPECT_EQ(GetBitmapSize(handle), Core::C2DSize(3, 3));
  {
    CBitmapAdapter owner(handle);
    // Detach hands the handle back and empties the adapter, so the explicit delete below is the
    // one that frees it.
    EXPECT_EQ(owner.Detach(), handle);
    EXPECT_EQ(owner.GetHandle(), nullptr);
  }
  DeleteBitmapHandle(handle);
}

TEST(BitmapTest, CairoBitmapsReportTheirFormat) {
  struct FormatCase {
    cairo_format_t format;
    int depth;
    bool access;
  };
  const FormatCase cases[] = {
      {CAIRO_FORMAT_ARGB32, 32, true}, {CAIRO_FORMAT_RGB24, 24, true},      {CAIRO_FORMAT_A8, 8, true},
      {CAIRO_FORMAT_A1, 1, false},     {CAIRO_FORMAT_RGB16_565, 16, false},
  };
  for (const FormatCase& c : cases) {
    cairo_surface_t* surface = cairo_image_surface_create(c.format, 6, 4);
    CCairoBitmap bitmap(surface);
    // The test gives up its own reference at once, so the bitmap must have taken one for the
    // checks below to have a surface.
    cairo_surface_destroy(surface);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), c.depth);
    EXPECT_EQ(bitmap.GetSize(), Core::C2DSize(6, 4));
    // No DIB handle stands behind a Cairo surface; code that goes through GetHandle gets null even
    // though the bitmap has a size.
    EXPECT_EQ(bitmap.GetHandle(), nullptr);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    EXPECT_EQ(access != nullptr, c.access) << c.depth;
  }
}

TEST(BitmapTest, CairoA8BitmapReadsGrey) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
  // One stride plus 2 is row 1, column 2, as A8 has one byte a pixel. The write bypasses Cairo, so
  // the surface is marked dirty afterwards.
  cairo_image_surface_get_data(surface)[cairo_image_surface_get_stride(surface) + 2] = 90;
  cairo_surface_mark_dirty(surface);
  CCairoBitmap bitmap(surface);
  cairo_surface_destroy(surface);
  std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  EXPECT_EQ(access->GetPixel({2, 1}), (RGBColor{90, 90, 90}));
  std::unique_ptr<IDrawSurface> drawing(bitmap.CreateDrawSurface(nullptr));
  EXPECT_NE(drawing, nullptr);
  // A null surface is accepted and behaves as an empty bitmap.
  CCairoBitmap none(nullptr);
  EXPECT_EQ(none.GetSize(), Core::C2DSize());
  EXPECT_EQ(none.CreateDrawSurface(nullptr), nullptr);
}

} // namespace
} // namespace Wicker::Graphics
