/*
 * Checks the conversions between file paths and two clipboard formats, the URI list and the
 * dropped-files block, and between UTF-8 and Latin-1 text. Output is tested by its bytes and by
 * reading it back; the readers also get hand-made, damaged input. An unusable URI is left out
 * while its neighbours are kept, and a block with a bad header gives no paths.
 */
#include <platform/gui/ClipboardData.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::gui {
namespace {

using Paths = std::vector<std::string>;

TEST(UriList, FilePathsFromEveryForm) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, since one list contains a NUL byte. Its length of 22
    // is 9 + 1 + 1, CRLF, then 9 for the last URI.
    std::string list;
    Paths paths;
  };
  const Case cases[] = {
      {"two lines, CRLF", "file:///tmp/a.wav\r\nfile:///home/u/b%20c.xml\r\n", {"/tmp/a.wav", "/home/u/b c.xml"}},
      {"no final CRLF", "file:///a\r\nfile:///b", {"/a", "/b"}},
      {"LF only", "file:///a\nfile:///b\n", {"/a", "/b"}},
      {"localhost and short form", "file://localhost/x\r\nfile:/y\r\nFILE:///z\r\n", {"/x", "/y", "/z"}},
      {"comments and blank lines", "# from a file manager\r\n\r\nfile:///a\r\n", {"/a"}},
      {"other schemes", "http://example.org/a\r\nsmb://host/share/b\r\nfile:///c\r\n", {"/c"}},
      {"other hosts", "file://otherhost/a\r\nfile://localhostx/b\r\nfile:///c\r\n", {"/c"}},
      {"relative paths", "file:a/b\r\nfile://\r\nfile:///ok\r\n", {"/ok"}},
      {"escaped NUL", "file:///a%00b\r\nfile:///c\r\n", {"/c"}},
      {"embedded NUL", std::string("file:///a\0b\r\nfile:///c\r\n", 22), {"/c"}},
      {"bad escapes", "file:///a%2\r\nfile:///b%zz\r\nfile:///c%\r\nfile:///%C3%A9\r\n", {"/\xC3\xA9"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pathsFromUriList(c.list), c.paths) << c.name;
}

TEST(UriList, PathsRoundTripThroughTheList) {
  const Paths paths = {"/tmp/plain.wav", "/home/u/with space/%percent#hash?.txt", "/\xC3\xA9t\xC3\xA9/\xE2\x82\xAC"};
  const std::string list = uriListFromPaths(paths);
  // The first entry is 21 characters plus CRLF, so the 24th is the first letter of the next entry
  // and nothing stands in between.
  EXPECT_EQ(list.substr(0, 24), "file:///tmp/plain.wav\r\nf");
  EXPECT_NE(list.find("with%20space/%25percent%23hash%3F.txt\r\n"), std::string::npos);
  EXPECT_EQ(pathsFromUriList(list), paths);
  const Paths unusable = {"", "relative/x", std::string("/a\0b", 4)};
  EXPECT_EQ(uriListFromPaths(unusable), "");
}

TEST(DroppedFiles, BlockHasTheHeaderAndTheDoubleNul) {
  const Paths paths = {"/tmp/a.wav", "/home/u/b c.xml"};
  const auto block = droppedFilesBlock(paths);
  // Header, then each path with its NUL (10 + 1 and 15 + 1), then the NUL that ends the list: 48
  // bytes.
  ASSERT_EQ(block.size(), 20u + 11 + 16 + 1);
  EXPECT_EQ(block[0], 20);
  for (std::size_t i = 1; i < 20; ++i)
    EXPECT_EQ(block[i], 0) << i; // offset's high bytes, point, non-client and wide flags
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 20)), "/tmp/a.wav");
  EXPECT_EQ(block[30], 0);
  EXPECT_EQ(block[block.size() - 2], 0);
  EXPECT_EQ(block[block.size() - 1], 0);
  EXPECT_EQ(pathsFromDroppedFiles(block), paths);
  const auto empty = droppedFilesBlock({});
  // An empty list still has two NULs after the header.
  EXPECT_EQ(empty.size(), 22u);
  EXPECT_TRUE(pathsFromDroppedFiles(empty).empty());
}

TEST(DroppedFiles, ReadsWhatIsValid) {
  // Writes the offset of the names at byte 0 and the wide flag at byte 16, both as 32-bit
  // little-endian; the other header bytes stay 0.
  auto withHeader = [](std::uint32_t offset, std::uint32_t wide, std::vector<std::uint8_t> names) {
    std::vector<std::uint8_t> block(20, 0);
    for (int i = 0; i < 4; ++i) {
      block[std::size_t(i)] = std::uint8_t(offset >> (8 * i));
      block[16 + std::size_t(i)] = std::uint8_t(wide >> (8 * i));
    }
    block.insert(block.end(), names.begin(), names.end());
    return block;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> block;
    Paths paths;
  };
  // Offset 23 skips the three bytes of the first name and its NUL. Wide names are 16-bit
  // little-endian units, so 3D D8 00 DE is the pair D83D DE00, U+1F600, while a surrogate without
  // a partner becomes U+FFFD.
  const Case cases[] = {
      {"no double NUL", withHeader(20, 0, {'/', 'a', 0, '/', 'b'}), {"/a", "/b"}},
      {"offset past the end", withHeader(1000, 0, {'/', 'a', 0, 0}), {}},
      {"offset inside the header", withHeader(4, 0, {'/', 'a', 0, 0}), {}},
      {"offset past names", withHeader(23, 0, {'/', 'a', 0, '/', 'b', 0, 0}), {"/b"}},
      {"short header", {20, 0, 0, 0}, {}},
      {"wide",
       withHeader(20, 1, {'/', 0, 0xE9, 0, 0, 0, '/', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 0, 0}),
       {"/\xC3\xA9", "/\xF0\x9F\x98\x80"}},
      {"wide, odd end", withHeader(20, 1, {'/', 0, 'x'}), {"/"}},
      {"wide, lone surrogate", withHeader(20, 1, {'/', 0, 0x00, 0xD8, 0, 0}), {"/\xEF\xBF\xBD"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pathsFromDroppedFiles(c.block), c.paths) << c.name;
}

TEST(Latin1Text, ConversionsBothWays) {
  EXPECT_EQ(utf8FromLatin1("caf\xE9 \xA9 1\t2\n"), "caf\xC3\xA9 \xC2\xA9 1\t2\n");
  // NUL, C0 and C1 controls are not Latin-1 text.
  EXPECT_EQ(utf8FromLatin1(std::string("a\0b\x01\x85\x9F"
                                       "c\x7F",
                                       8)),
            "abc");
  EXPECT_EQ(latin1FromUtf8("caf\xC3\xA9 \xE2\x82\xAC!"), "caf\xE9 ?!");
  EXPECT_EQ(latin1FromUtf8("\xC3"), "?");
  // None of the first three bytes starts a valid sequence, so each gives its own question mark. A
  // complete character outside Latin-1 gives one for its whole sequence.
  EXPECT_EQ(latin1FromUtf8("\xFF\xC0\x80x"), "???x");
  EXPECT_EQ(latin1FromUtf8("\xF0\x9F\x98\x80"), "?");
  const std::string all = [] {
    std::string s;
    // Starts at 0xA0 since 0x80 to 0x9F are dropped on the way to UTF-8. The counter is an int
    // because an unsigned 8-bit one could not pass 0xFF and end the loop.
    for (int c = 0xA0; c <= 0xFF; ++c)
      s.push_back(char(c));
    return s;
  }();
  EXPECT_EQ(latin1FromUtf8(utf8FromLatin1(all)), all);
}

} // namespace
} // namespace platform::gui
