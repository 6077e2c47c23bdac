/*
 * Checks the file reader on real files in a temporary directory, on standard input and on paths
 * that cannot be opened. Calls return an error object, and the message helper turns it into text,
 * so an empty string means success and failures are compared word for word. The tests cover short
 * reads, seeking, name handling, the closed state and positions too large for a signed 32-bit
 * number.
 */
#include "Core/CFileReader.h"
#include "Core/CFileWriter.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <unistd.h>

using namespace nrv;
using nrvtest::message;

namespace {

// The stream closes when the function returns, so the content is on disk before a test opens the
// file.
void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

} // namespace

TEST(CFileReader, ShortReadFailsStreamedReadDelivers)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("four.bin");
    writeFile(path, "abcd");
    CFileReader r;
    ASSERT_EQ(message(r.open(path.c_str())), "");
    char buffer[10];
    // read is all or nothing: 4 of 10 bytes count as a failure, although they have been consumed.
    EXPECT_EQ(message(r.read(buffer, 10)),
              "Unable to read from file '" + path + "' (required 10 bytes, read 4 bytes).");
    // The failed read left the position at the end of the file, so it has to be rewound before the
    // next attempt.
    ASSERT_EQ(message(r.setPosition(0)), "");
    std::int32_t count = 10;
    ASSERT_EQ(message(r.readStreamed(buffer, count)), "");
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // count is the wanted size on entry and the delivered size on return, so it must be set again
    // before each call. At the end of the file it becomes 0 without an error.
    count = 10;
    ASSERT_EQ(message(r.readStreamed(buffer, count)), "");
    EXPECT_EQ(count, 0);
}

TEST(CFileReader, SkipMovesBothWaysAndBeyondTheEnd)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("eight.bin");
    writeFile(path, "01234567");
    CFileReader r;
    ASSERT_EQ(message(r.open(path.c_str())), "");
    // Forward 6 and back 4 ends at offset 2, where '2' is stored; reading it moves the position to
    // 3.
    ASSERT_EQ(message(r.skip(6)), "");
    ASSERT_EQ(message(r.skip(-4)), "");
    char c;
    ASSERT_EQ(message(r.read(&c, 1)), "");
    EXPECT_EQ(c, '2');
    std::uint64_t position = 0, size = 0;
    ASSERT_EQ(message(r.getPosition(position)), "");
    ASSERT_EQ(message(r.getSize(size)), "");
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(size, 8u);
    // Moving past the end is allowed, as with an ordinary seek, and only the read that follows
    // reports the problem.
    ASSERT_EQ(message(r.skip(100)), "");
    EXPECT_EQ(message(r.read(&c, 1)), "Unable to read from file '" + path + "' (required 1 bytes, read 0 bytes).");
    ASSERT_EQ(message(r.setPosition(0)), "");
    // A position before the start is refused by the system; 22 is EINVAL on Linux.
    EXPECT_EQ(message(r.skip(-1)), "Unable to increment file's '" + path + "' position by -1 (error 22).");
    // Through the positioned-stream interface the file's operations answer.
    CPosStream& asStream = r;
    ASSERT_EQ(message(asStream.setPosition(5)), "");
    ASSERT_EQ(message(r.read(&c, 1)), "");
    EXPECT_EQ(c, '5');
}

TEST(CFileReader, MissingFileFailsWithError2AndStaysClosed)
{
    CFileReader r;
    const std::string text = message(r.open("/nonexistent-dir\\missing.bin"));
    EXPECT_EQ(text, "Unable to open file '/nonexistent-dir/missing.bin' for reading (error 2).");
    EXPECT_FALSE(r.isOpen());
    EXPECT_EQ(r.name(), "/nonexistent-dir/missing.bin");  // kept for the message
    EXPECT_EQ(message(r.close()), "");
    // Closing clears the name, even when no file was ever open.
    EXPECT_TRUE(r.name().empty());
}

// The quiet open reads what open reads, and a missing file leaves the
// reader closed without an error to give back.
TEST(CFileReader, OpenIfPresentReadsAnExistingFileAndFailsQuietlyOnAMissingOne)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("two.bin");
    writeFile(path, "xy");
    CFileReader r;
    ASSERT_TRUE(r.openIfPresent(path.c_str()));
    char buffer[2];
    ASSERT_EQ(message(r.read(buffer, 2)), "");
    EXPECT_EQ(std::string(buffer, 2), "xy");
    // The reader still has the first file open here. The failed attempt must not leave it in use,
    // as the checks below show.
    EXPECT_FALSE(r.openIfPresent(dir.file("missing.bin").c_str()));
    EXPECT_FALSE(r.isOpen());
    EXPECT_NE(message(r.read(buffer, 1)), "");
    EXPECT_EQ(message(r.close()), "");
}

TEST(CFileReader, BackslashesBecomeSlashes)
{
    nrvtest::TempDir dir;
    writeFile(dir.file("a.bin"), "x");
    std::string windowsForm = dir.path() + "\\a.bin";
    // On Linux a backslash is an ordinary character in a file name, so without the replacement
    // this path would name a different, missing file.
    CFileReader r;
    ASSERT_EQ(message(r.open(windowsForm.c_str())), "");
    EXPECT_EQ(r.name().toUtf8(), dir.file("a.bin"));
}

TEST(CFileReader, DashReadsStandardInputWithoutClosingIt)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("stdin.txt");
    writeFile(path, "from stdin");
    // Descriptor 0 belongs to the whole test process, so a copy is kept and put back after the
    // reader is gone.
    const int saved = ::dup(STDIN_FILENO);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(::dup2(fd, STDIN_FILENO), 0);
    ::close(fd);
    {
        CFileReader r;
        ASSERT_EQ(message(r.open("-")), "");
        EXPECT_EQ(r.name(), "stdin");
        char buffer[10];
        ASSERT_EQ(message(r.read(buffer, 10)), "");
        EXPECT_EQ(std::string(buffer, 10), "from stdin");
        char more;
        EXPECT_EQ(message(r.read(&more, 1)), "Unable to read from file 'stdin' (required 1 bytes, read 0 bytes).");
        EXPECT_EQ(message(r.close()), "");
    }
    // Checked after both close and the destructor have run, since either of them could have closed
    // the descriptor.
    EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1) << "the process's stdin stays open";
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    // "-e" is an ordinary name for a reader.
    CFileReader e;
    EXPECT_EQ(message(e.open("-e")), "Unable to open file '-e' for reading (error 2).");
}

TEST(CFileReader, ClosedFileOperationsFail)
{
    CFileReader r;
    char c;
    std::uint64_t value = 0;
    // Error 9 is EBADF, the system's answer for a descriptor that is not open; the name is empty
    // because no open call came before.
    EXPECT_EQ(message(r.read(&c, 1)), "Unable to read from file '' (error 9).");
    EXPECT_EQ(message(r.getSize(value)), "Unable to get file's '' size (error 9).");
    EXPECT_EQ(message(r.getPosition(value)), "Unable to get file's '' position (error 9).");
    EXPECT_EQ(message(r.setPosition(3)), "Unable to set file's '' position to 3 (error 9).");
}

TEST(CFileReader, LargePositionsAndTheTwoGigabyteRule)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("sparse.bin");
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Extending the file this way writes no data, so the 2 GB need hardly any disk space where
        // sparse files are supported. The size is 2^31, one more than an int32 can hold.
        ASSERT_EQ(::ftruncate(fd, off_t(2147483648LL)), 0);
        ::close(fd);
    }
    CFileReader r;
    ASSERT_EQ(message(r.open(path.c_str())), "");
    std::uint64_t size = 0, position = 0;
    ASSERT_EQ(message(r.getSize(size)), "");
    EXPECT_EQ(size, 2147483648ull);
    std::int32_t small = 0;
    EXPECT_EQ(message(r.getSizeInt(small)), "The size of the stream is above allowed 2 GB.");
    // Low 32 bits all ones is an ordinary position.
    ASSERT_EQ(message(r.setPosition(0xFFFFFFFFull)), "");
    ASSERT_EQ(message(r.getPosition(position)), "");
    EXPECT_EQ(position, 0xFFFFFFFFull);
    // The 64-bit call above handled the same position; only the 32-bit form has to refuse it.
    EXPECT_EQ(message(r.getPositionInt32(small)), "The size of the stream is above allowed 2 GB.");
    // 2^31 - 1 is the largest position the 32-bit form may return.
    ASSERT_EQ(message(r.setPosition(2147483647ull)), "");
    ASSERT_EQ(message(r.getPositionInt32(small)), "");
    EXPECT_EQ(small, 2147483647);
}
