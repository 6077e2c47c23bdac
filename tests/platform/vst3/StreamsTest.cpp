/*
 * Drives the memory, region and file streams through the IBStream calls a plug-in would use. The
 * helpers check the result of each call and hand back the text or position, so tests call the
 * stream directly where a refusal is expected. Each stream keeps one cursor that reads, writes and
 * seeks share, which makes the order of the steps within a test matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "TempFolder.h"
#include "platform/vst3/FileStream.h"
#include "platform/vst3/MemoryStream.h"

using namespace platform::vst3;

namespace {
// Expects kResultOk even when fewer than `n` bytes are left: a short read shows only in the count.
// The count starts at -1, so a stream that never sets it is told apart from one that read nothing.
std::string readString(IBStream* stream, int32_t n, int32_t* got = nullptr) {
  std::string text(static_cast<std::size_t>(n), '\0');
  int32_t count = -1;
  EXPECT_EQ(kResultOk, stream->read(text.data(), n, &count));
  if (got) {
    *got = count;
  }
  text.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
  return text;
}

// Takes the text by value because write wants a non-const pointer.
void writeString(IBStream* stream, std::string text) {
  int32_t count = -1;
  EXPECT_EQ(kResultOk, stream->write(text.data(), static_cast<int32_t>(text.size()), &count));
  EXPECT_EQ(static_cast<int32_t>(text.size()), count);
}

int64_t seek(IBStream* stream, int64_t pos, int32_t mode) {
  int64_t at = -1;
  EXPECT_EQ(kResultOk, stream->seek(pos, mode, &at));
  return at;
}
} // namespace

TEST(Vst3MemoryStream, ReadsWritesAndSeeksLikeAFile) {
  auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create());
  writeString(stream.get(), "hello world");
  EXPECT_EQ(11, seek(stream.get(), 0, kIBSeekCur));
  EXPECT_EQ(6, seek(stream.get(), 6, kIBSeekSet));
  EXPECT_EQ("world", readString(stream.get(), 10));
  // Counts back from the end: 11 - 3 = 8.
  EXPECT_EQ(8, seek(stream.get(), -3, kIBSeekEnd));
  EXPECT_EQ("rld", readString(stream.get(), 3));
  int32_t got = -1;
  EXPECT_EQ("", readString(stream.get(), 4, &got));
  EXPECT_EQ(0, got);
  // Overwriting in the middle, then writing past the end leaves zeros.
  seek(stream.get(), 0, kIBSeekSet);
  writeString(stream.get(), "J");
  seek(stream.get(), 13, kIBSeekSet);
  writeString(stream.get(), "!");
  // The length is passed because the literal holds zeros that would otherwise end it: 11 letters,
  // zeros at 11 and 12, and "!" at 13 make 14.
  EXPECT_EQ(std::string("Jello world\0\0!", 14), std::string(stream->bytes().begin(), stream->bytes().end()));
  int64_t pos = -1;
  EXPECT_EQ(kResultOk, stream->tell(&pos));
  EXPECT_EQ(14, pos);
}

TEST(Vst3MemoryStream, RefusesBadArgumentsAndKeepsItsCursor) {
  auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create("abc", 3));
  seek(stream.get(), 1, kIBSeekSet);
  char buffer[4];
  int32_t count = 7;
  EXPECT_EQ(kInvalidArgument, stream->read(buffer, -1, &count));
  // The 7 from before must be gone: a refused read still reports zero bytes.
  EXPECT_EQ(0, count);
  EXPECT_EQ(kInvalidArgument, stream->write(nullptr, 2, &count));
  EXPECT_EQ(kInvalidArgument, stream->seek(-2, kIBSeekSet, nullptr));
  // The cursor is at 1, so the target would overflow a signed 64-bit position.
  EXPECT_EQ(kInvalidArgument, stream->seek(INT64_MAX, kIBSeekCur, nullptr));
  EXPECT_EQ(kInvalidArgument, stream->seek(0, 7, nullptr));
  EXPECT_EQ(kInvalidArgument, stream->tell(nullptr));
  // A relative seek by zero reports the cursor, still at 1 after all the refusals.
  EXPECT_EQ(1, seek(stream.get(), 0, kIBSeekCur));
  // Seeking to the limit is allowed and allocates nothing; only the write there fails, and the
  // three bytes stay.
  EXPECT_EQ(MemoryStream::kMaxSize, seek(stream.get(), MemoryStream::kMaxSize, kIBSeekSet));
  EXPECT_EQ(kOutOfMemory, stream->write(buffer, 1, &count)) << "beyond the size limit";
  EXPECT_EQ(3u, stream->bytes().size());
}

TEST(Vst3RegionStream, ShowsOnlyItsWindowOfTheSource) {
  auto source = Ptr<MemoryStream>::adopt(MemoryStream::create("0123456789", 10));
  auto region = Ptr<RegionStream>::adopt(RegionStream::create(source.get(), 3, 4));
  EXPECT_EQ("3456", readString(region.get(), 10));
  EXPECT_EQ(4, seek(region.get(), 0, kIBSeekEnd));
  EXPECT_EQ(1, seek(region.get(), 1, kIBSeekSet));
  EXPECT_EQ("45", readString(region.get(), 2));
  // The window is 4 bytes long and, unlike a memory stream, does not let the cursor pass its end.
  EXPECT_EQ(kInvalidArgument, region->seek(5, kIBSeekSet, nullptr));
  int32_t count = -1;
  EXPECT_EQ(kNotImplemented, region->write(const_cast<char*>("x"), 1, &count));
  EXPECT_EQ(0, count);
  // A window reaching past the source's end reads what is there.
  auto beyond = Ptr<RegionStream>::adopt(RegionStream::create(source.get(), 8, 10));
  EXPECT_EQ("89", readString(beyond.get(), 10));
}

TEST(Vst3FileStream, WritesAndReadsAFile) {
  lmx::test::TempFolder folder;
  const std::string path = folder.file("state.bin");
  std::string error;
  {
    auto out = Ptr<FileStream>::adopt(FileStream::open(path, FileStream::Mode::Write, error));
    ASSERT_TRUE(out) << error;
    writeString(out.get(), "abcdef");
    EXPECT_EQ(2, seek(out.get(), 2, kIBSeekSet));
    writeString(out.get(), "XY");
    char buffer[2];
    int32_t count = -1;
    EXPECT_EQ(kResultFalse, out->read(buffer, 2, &count)) << "a file written is not read";
    // Closed before the ifstream opens the path, so the check sees all that was written.
    EXPECT_TRUE(out->close());
  }
  std::ifstream check(path, std::ios::binary);
  EXPECT_EQ("abXYef", std::string(std::istreambuf_iterator<char>(check), {}));
  auto in = Ptr<FileStream>::adopt(FileStream::open(path, FileStream::Mode::Read, error));
  ASSERT_TRUE(in) << error;
  EXPECT_EQ(4, seek(in.get(), -2, kIBSeekEnd));
  EXPECT_EQ("ef", readString(in.get(), 8));
  int32_t count = -1;
  EXPECT_EQ(kResultFalse, in->write(const_cast<char*>("z"), 1, &count));

  // A failed open gives a null pointer and an error that names the path.
  EXPECT_FALSE(FileStream::open(folder.file("missing/x"), FileStream::Mode::Read, error));
  EXPECT_NE(std::string::npos, error.find("missing/x"));
}
