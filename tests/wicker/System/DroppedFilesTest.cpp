// The first file of a dropped-files block, which comes from another
// process: narrow and wide names, and every way a block can be cut short.
#include "Wicker/System/DroppedFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Wicker/System/CMemClipboard.h"

using namespace Wicker::System;

namespace {

/// A header with that list offset and wide flag, then the bytes.
std::vector<std::uint8_t> Block(std::uint32_t offset, std::uint32_t wide, const std::string& bytes) {
  // Sized at once: a vector grown by insert made GCC's optimiser warn of a
  // copy out of bounds that cannot happen.
  std::vector<std::uint8_t> block(20 + bytes.size(), 0);
  for (int i = 0; i < 4; ++i) {
    block[std::size_t(i)] = std::uint8_t(offset >> (8 * i));
    block[std::size_t(16 + i)] = std::uint8_t(wide >> (8 * i));
  }
  for (std::size_t i = 0; i < bytes.size(); ++i)
    block[20 + i] = std::uint8_t(bytes[i]);
  return block;
}

/// UTF-16LE bytes of the units given.
std::string Wide(std::initializer_list<std::uint16_t> units) {
  std::string bytes;
  for (std::uint16_t unit : units) {
    bytes += char(unit & 0xFF);
    bytes += char(unit >> 8);
  }
  return bytes;
}

TEST(DroppedFiles, TheFirstNameOfAValidBlock) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> block;
    const char* path;
  } cases[] = {
      {"two narrow names", Block(20, 0, std::string("/a/x.preset\0/b\0\0", 17)), "/a/x.preset"},
      {"no name", Block(20, 0, std::string("\0\0", 2)), ""},
      {"a later offset", Block(22, 0, std::string("xx/c\0\0", 6)), "/c"},
      {"wide, with a pair and an accent", Block(20, 1, Wide({'/', 0xE9, 0xD83C, 0xDFB5, 0, 0})),
       "/\xC3\xA9\xF0\x9F\x8E\xB5"},
      {"wide, a lone surrogate", Block(20, 1, Wide({'/', 0xDC00, 0})), "/\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string path = "old";
    EXPECT_TRUE(ParseDroppedFilePath(c.block.data(), c.block.size(), path)) << c.what;
    EXPECT_EQ(path, c.path) << c.what;
  }
}

TEST(DroppedFiles, DamagedBlocksAreRefused) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> block;
  } cases[] = {
      {"shorter than the header", std::vector<std::uint8_t>(19, 0)},
      {"the offset at the end", Block(20, 0, "")},
      {"the offset past the end", Block(0xFFFFFFF0u, 0, std::string("/a\0", 3))},
      {"no terminator", Block(20, 0, "/a/b")},
      {"a wide name without its terminator", Block(20, 1, Wide({'/', 'a'}))},
      {"a wide terminator cut in half", Block(20, 1, Wide({'/'}) + std::string(1, '\0'))},
  };
  for (const auto& c : cases) {
    std::string path = "old";
    EXPECT_FALSE(ParseDroppedFilePath(c.block.data(), c.block.size(), path)) << c.what;
    EXPECT_EQ(path, "") << c.what;
  }
  std::string path = "old";
  EXPECT_FALSE(ParseDroppedFilePath(nullptr, 40, path));
}

TEST(DroppedFiles, ThroughTheClipboard) {
  CMemClipboard clipboard;
  std::string path;
  EXPECT_FALSE(HasDroppedFiles(clipboard));
  EXPECT_FALSE(GetDroppedFilePath(clipboard, path));
  const auto block = Block(20, 0, std::string("/x/first.wav\0/x/second.wav\0\0", 29));
  ASSERT_TRUE(clipboard.SetData(block.data(), std::int32_t(block.size()), IClipboard::kFileDropFormat));
  EXPECT_TRUE(HasDroppedFiles(clipboard));
  ASSERT_TRUE(GetDroppedFilePath(clipboard, path));
  EXPECT_EQ(path, "/x/first.wav");
}

} // namespace
