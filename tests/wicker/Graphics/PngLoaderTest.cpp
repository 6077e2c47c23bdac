/*
 * Decodes PNG files built in memory and compares the resulting 32-bit premultiplied words with
 * expected values. EncodePng turns a PngSpec into file bytes, Decode wraps the loader's result in
 * an owning pointer, and Words copies out the pixels. Different encodings of the same picture must
 * give the same words, while oversized, damaged or cut files must give null. In address sanitizer
 * builds an allocation hook also watches how much memory a false chunk length makes the loader
 * request.
 */
#include "PngTestFiles.h"

#include "Wicker/Graphics/PngLoader.h"
#include "Wicker/Graphics/SharedHandleRecord.h"

#include "platform/gui/PixelBuffer.h"
#include "TempFolder.h"

#include <png.h>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (GCC ships no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>

namespace Wicker::Graphics {
namespace {

using Testing::EncodePng;
using Testing::PngSpec;

// Decoded buffers are released through DeleteBitmapHandle, not plain delete. The Bitmap alias does
// this even when a failed ASSERT leaves a test early.
struct HandleDeleter {
  void operator()(platform::gui::PixelBuffer* p) const { DeleteBitmapHandle(p); }
};
using Bitmap = std::unique_ptr<platform::gui::PixelBuffer, HandleDeleter>;

Bitmap Decode(const std::vector<std::uint8_t>& bytes, bool* transparent = nullptr) {
  return Bitmap(DecodePng(bytes.data(), bytes.size(), transparent));
}

// Goes through row(y) for each line, so padding at the end of a row never enters the result.
// memcpy reads the four bytes without alignment or aliasing trouble. Each word holds alpha in the
// top byte, then red, green and blue.
std::vector<std::uint32_t> Words(const platform::gui::PixelBuffer& b) {
  std::vector<std::uint32_t> words;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      std::uint32_t w;
      std::memcpy(&w, b.row(y) + x * 4, 4);
      words.push_back(w);
    }
  return words;
}

// Four pixels: grey 100, grey 200, black and white, as every colour type writes them.
const std::vector<std::uint32_t> kOpaqueGreys = {0xFF646464u, 0xFFC8C8C8u, 0xFF000000u, 0xFFFFFFFFu};

TEST(PngLoaderTest, EveryOpaqueColourTypeGivesTheSameColours) {
  struct Variant {
    const char* name;
    PngSpec spec;
  };
  // Each entry encodes the same four pixels. The 16-bit samples take two bytes each, so 100, 100
  // is 0x6464 and reduces to 100. The 4-bit palette packs two indexes into a byte, high half
  // first: 0x01 is entries 0 and 1.
  const Variant variants[] = {
      {"rgb", {2, 2, PNG_COLOR_TYPE_RGB, 8, false, {100, 100, 100, 200, 200, 200, 0, 0, 0, 255, 255, 255}}},
      {"grey", {2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {100, 200, 0, 255}}},
      {"grey16", {2, 2, PNG_COLOR_TYPE_GRAY, 16, false, {100, 100, 200, 200, 0, 0, 255, 255}}},
      {"rgb16", {2, 2, PNG_COLOR_TYPE_RGB, 16, false, {100, 100, 100, 100, 100, 100, 200, 200, 200, 200, 200, 200,
                                                       0,   0,   0,   0,   0,   0,   255, 255, 255, 255, 255, 255}}},
      {"palette",
       {2, 2, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 2, 3}, {100, 100, 100, 200, 200, 200, 0, 0, 0, 255, 255, 255}}},
      {"palette4",
       {2, 2, PNG_COLOR_TYPE_PALETTE, 4, false, {0x01, 0x23}, {100, 100, 100, 200, 200, 200, 0, 0, 0, 255, 255, 255}}},
      {"interlaced", {2, 2, PNG_COLOR_TYPE_RGB, 8, true, {100, 100, 100, 200, 200, 200, 0, 0, 0, 255, 255, 255}}},
  };
  for (const Variant& v : variants) {
    // Starts with the opposite of the expected value, so the decoder must write it.
    bool transparent = true;
    Bitmap bitmap = Decode(EncodePng(v.spec), &transparent);
    ASSERT_NE(bitmap, nullptr) << v.name;
    EXPECT_EQ(bitmap->bitsPerPixel(), 32) << v.name;
    EXPECT_EQ(Words(*bitmap), kOpaqueGreys) << v.name;
    EXPECT_FALSE(transparent) << v.name;
  }
}

TEST(PngLoaderTest, AlphaIsPremultipliedWithRounding) {
  // A 128 / R 255 stores 128; A 0 stores no colour; A 255 keeps it.
  const std::vector<std::uint32_t> expected = {0x80800000u, 0x00000000u, 0xFF0A141Eu, 0x40202020u};
  struct Variant {
    const char* name;
    PngSpec spec;
  };
  // The palette variant carries its alpha in a separate list, one value per entry, and must end in
  // the same words as the direct RGBA pixels.
  const Variant variants[] = {
      {"rgba",
       {2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {255, 0, 0, 128, 9, 9, 9, 0, 10, 20, 30, 255, 128, 128, 128, 64}}},
      {"palette+tRNS",
       {2,
        2,
        PNG_COLOR_TYPE_PALETTE,
        8,
        false,
        {0, 1, 2, 3},
        {255, 0, 0, 9, 9, 9, 10, 20, 30, 128, 128, 128},
        {128, 0, 255, 64}}},
      {"interlaced rgba",
       {2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {255, 0, 0, 128, 9, 9, 9, 0, 10, 20, 30, 255, 128, 128, 128, 64}}},
  };
  for (const Variant& v : variants) {
    bool transparent = false;
    Bitmap bitmap = Decode(EncodePng(v.spec), &transparent);
    ASSERT_NE(bitmap, nullptr) << v.name;
    EXPECT_EQ(Words(*bitmap), expected) << v.name;
    EXPECT_TRUE(transparent) << v.name;
  }
}

TEST(PngLoaderTest, GreyWithAlphaMatchesRgba) {
  // Samples come in pairs of grey and alpha: 128 with 64 gives 0x40202020, and 200 with 255 keeps
  // its grey.
  PngSpec grey{2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {128, 64, 200, 255}};
  Bitmap bitmap = Decode(EncodePng(grey));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(Words(*bitmap), (std::vector<std::uint32_t>{0x40202020u, 0xFFC8C8C8u}));
}

TEST(PngLoaderTest, TransparencyColourMakesPixelsClear) {
  // Samples are two bytes, high byte first, so the first pixel is (5, 6, 7) and equals the
  // transparency colour. The match has to be made at 16 bits: cut to 8 bits, all three values
  // would be 0.
  PngSpec rgb16{2, 1, PNG_COLOR_TYPE_RGB, 16, false, {0, 5, 0, 6, 0, 7, 255, 255, 0, 0, 0, 0}};
  rgb16.trnsColour = true;
  rgb16.trnsValue[0] = 5;
  rgb16.trnsValue[1] = 6;
  rgb16.trnsValue[2] = 7;
  bool transparent = false;
  Bitmap bitmap = Decode(EncodePng(rgb16), &transparent);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(transparent);
  EXPECT_EQ(Words(*bitmap), (std::vector<std::uint32_t>{0x00000000u, 0xFFFF0000u}));
}

TEST(PngLoaderTest, OversizedPicturesAreRefusedFromTheHeader) {
  const std::vector<std::uint8_t> small = EncodePng({1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {7}});
  struct SizeCase {
    std::uint32_t width, height;
  };
  // 16385 is just over a side of 16384. The last case keeps both sides at 16384, but its 268435456
  // pixels would need 1 GiB at four bytes each, so the total is refused too.
  const SizeCase cases[] = {{1, 100000}, {100000, 1}, {100000, 100000}, {16385, 1}, {16384, 16384}};
  for (const SizeCase& c : cases) {
    std::vector<std::uint8_t> big = small;
    Testing::PatchPngSize(big, c.width, c.height);
    EXPECT_EQ(Decode(big), nullptr) << c.width << "x" << c.height;
  }
  std::vector<std::uint8_t> same = small;
  // Writes the true size back, which shows that the patching itself does not damage the header.
  Testing::PatchPngSize(same, 1, 1);
  EXPECT_NE(Decode(same), nullptr) << "the patch itself keeps a valid file";
}

TEST(PngLoaderTest, BrokenFilesGiveNull) {
  const std::vector<std::uint8_t> good =
      EncodePng({3, 3, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint8_t>(27, 90)});
  ASSERT_NE(Decode(good), nullptr);
  // Half of the file keeps a valid start but loses its end, so the failure comes after decoding
  // has begun.
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
  EXPECT_EQ(Decode(truncated), nullptr);
  std::vector<std::uint8_t> badCrc = good;
  // The offset skips the 8-byte signature, the 8 bytes of chunk length and type, and the 13 bytes
  // of header data, which makes 29.
  badCrc[8 + 8 + 13] ^= 0xFF; // the IHDR CRC
  EXPECT_EQ(Decode(badCrc), nullptr);
  std::vector<std::uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  EXPECT_EQ(Decode(notPng), nullptr);
  // A null pointer with a length and a valid pointer with length 0 are both refused.
  EXPECT_EQ(DecodePng(nullptr, 10, nullptr), nullptr);
  EXPECT_EQ(DecodePng(good.data(), 0, nullptr), nullptr);
}

// The largest block requested while a hook is installed (sanitizer trees).
std::atomic<std::size_t> gLargestRequest{0};
#if defined(__SANITIZE_ADDRESS__)
// Keeps the maximum without a lock. A failed exchange reloads seen, so the loop ends once this
// size is stored or a larger one is already there. It must not allocate, because that would call
// the hook again.
void NoteRequest(const volatile void*, std::size_t size) {
  std::size_t seen = gLargestRequest.load();
  while (size > seen && !gLargestRequest.compare_exchange_weak(seen, size)) {
  }
}
// The hooks are installed as a pair; releases need no record.
void NoteRelease(const volatile void*) {}
#endif

TEST(PngLoaderTest, AChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeItIsRead) {
  const std::vector<std::uint8_t> good =
      EncodePng({2, 1, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint8_t>(6, 9)});
  ASSERT_NE(Decode(good), nullptr);
  // A suggested palette ("sPLT") after IHDR claiming 1.9 GB, then 40 bytes.
  std::vector<std::uint8_t> claim = {0x73, 0x73, 0x73, 0x73, 's', 'P', 'L', 'T'};
  // The chunk header above claims 0x73737373 bytes, but only these 40 follow.
  claim.insert(claim.end(), 40, 0x73);
  // The first 33 bytes are the 8-byte signature and the 25-byte IHDR chunk, so the false chunk
  // comes right after a valid header.
  std::vector<std::uint8_t> hostile(good.begin(), good.begin() + 33);
  hostile.insert(hostile.end(), claim.begin(), claim.end());
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_install_malloc_and_free_hooks(&NoteRequest, &NoteRelease);
#endif
  // Reset after the test data is built, so only requests made during the decode count. Without the
  // sanitizer no hook runs and the value stays 0, which leaves the null result as the effective
  // check.
  gLargestRequest = 0;
  EXPECT_EQ(Decode(hostile), nullptr);
  const std::size_t largest = gLargestRequest.load();
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
#endif
  // The limit is 64 MiB, far more than a 2x1 picture needs and far below the claimed 1.9 GB.
  EXPECT_LT(largest, std::size_t(64) << 20) << "the claimed length was allocated";
  // Chunks after the pixels are never read: a cut one there keeps the picture.
  std::vector<std::uint8_t> tail = good;
  // Appended to the complete file, the same chunk comes after the pixels and the end chunk.
  tail.insert(tail.end(), claim.begin(), claim.end());
  EXPECT_NE(Decode(tail), nullptr);
}

TEST(PngLoaderTest, PaletteIndexesOutOfRangeNeverCrash) {
  // Two palette entries, indexes up to 200: libpng either refuses the file
  // or reads the missing entries as black; both are acceptable.
  PngSpec spec{2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 200}, {10, 10, 10, 20, 20, 20}};
  Bitmap bitmap = Decode(EncodePng(spec));
  if (bitmap != nullptr) {
    // Only the first pixel is checked: its index 1 is valid and names the second entry, (20, 20,
    // 20).
    EXPECT_EQ(Words(*bitmap)[0], 0xFF141414u);
  }
}

TEST(PngLoaderTest, FilesLoadByPath) {
  lmx::test::TempFolder folder;
  const std::vector<std::uint8_t> bytes = EncodePng({1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {100}});
  const std::string path = folder.file("one.png");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is loaded.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  bool transparent = true;
  Bitmap bitmap(LoadPngFile(path.c_str(), &transparent));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(Words(*bitmap), (std::vector<std::uint32_t>{0xFF646464u}));
  EXPECT_FALSE(transparent);
  // A missing file, an empty path and a null path all give null, and the transparency pointer may
  // be null too.
  EXPECT_EQ(LoadPngFile(folder.file("missing.png").c_str(), nullptr), nullptr);
  EXPECT_EQ(LoadPngFile("", nullptr), nullptr);
  EXPECT_EQ(LoadPngFile(nullptr, nullptr), nullptr);
}

} // namespace
} // namespace Wicker::Graphics
