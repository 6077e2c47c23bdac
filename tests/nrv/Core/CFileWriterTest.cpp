/*
 * Checks that the file writer appends, rewrites, reports failures with the mode asked for, and
 * uses standard output and error without closing them. Results are read back from disk with slurp
 * or with a file reader. Two tests swap the process's own stderr descriptor and restore it before
 * they compare results that depend on it.
 */
#include "Core/CFileReader.h"
#include "Core/CFileWriter.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace nrv;
using nrvtest::message;
using nrvtest::slurp;

TEST(CFileWriter, AppendCreatesOrExtendsRewriteEmpties)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("out.bin");
    struct Step {
        bool append;
        const char* text;
        const char* expected;
    };
    // The steps share one file, so their order matters: the first append creates it, the second
    // extends it, the rewrite empties it, and the last append shows that the rewritten content is
    // kept.
    const Step steps[] = {{true, "one", "one"}, {true, "two", "onetwo"}, {false, "3", "3"}, {true, "4", "34"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        CFileWriter w;
        ASSERT_EQ(message(w.open(path.c_str(), s.append)), "");
        ASSERT_EQ(message(w.write(s.text, std::int32_t(std::strlen(s.text)))), "");
        ASSERT_EQ(message(w.close()), "");
        EXPECT_EQ(slurp(path), s.expected);
    }
}

TEST(CFileWriter, OpenFailureNamesTheMode)
{
    CFileWriter w;
    EXPECT_EQ(message(w.open("/nonexistent-dir/x.bin", true)),
              "Unable to open file '/nonexistent-dir/x.bin' for appending (error 2).");
    // The same writer is used again after a failed open, and the wording follows the append flag:
    // "appending" for true, "rewriting" for false.
    EXPECT_EQ(message(w.open("/nonexistent-dir/x.bin", false)),
              "Unable to open file '/nonexistent-dir/x.bin' for rewriting (error 2).");
    EXPECT_FALSE(w.isOpen());
}

TEST(CFileWriter, DashEWritesStandardErrorWithoutClosingIt)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("stderr.txt");
    // Keeps a copy of the real stderr, so that it can be put back once the redirected output has
    // been written.
    const int saved = ::dup(STDERR_FILENO);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    {
        // The writer is never closed explicitly; its destructor runs at the end of this block, and
        // the descriptor must still be valid after that.
        CFileWriter w;
        ASSERT_EQ(message(w.open("-e", true)), "");  // appending to a standard stream does not seek
        EXPECT_EQ(w.name(), "stderr");
        ASSERT_EQ(message(w.write("err", 3)), "");
    }
    EXPECT_NE(::fcntl(STDERR_FILENO, F_GETFD), -1);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    EXPECT_EQ(slurp(path), "err");
    CFileWriter out;
    ASSERT_EQ(message(out.open("-", false)), "");
    EXPECT_EQ(out.name(), "stdout");
}

TEST(CFileWriter, MissingStandardStreamKeepsTheAskedMode)
{
    const int saved = ::dup(STDERR_FILENO);
    ::close(STDERR_FILENO);
    // Descriptor 2 is free at this point, and the system gives a newly opened file the lowest free
    // number. Any file opened before the restore would therefore become stderr.
    CFileWriter append, rewrite;
    const std::string appending = message(append.open("-e", true));
    const std::string rewriting = message(rewrite.open("-e", false));
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The messages were stored while stderr was closed and are compared only now that it is back.
    EXPECT_EQ(appending, "Unable to open file 'stderr' for appending (error 9).");
    EXPECT_EQ(rewriting, "Unable to open file 'stderr' for rewriting (error 9).");
    EXPECT_FALSE(append.isOpen());
}

TEST(CFileWriter, StreamsRoundTripThroughAFile)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("values.bin");
    {
        CFileWriter w;
        ASSERT_EQ(message(w.open(path.c_str(), false)), "");
        ASSERT_EQ(message(w.writeString("h\xE9llo")), "");
        ASSERT_EQ(message(w.writeDouble(2.5)), "");
        std::int32_t size = 0;
        ASSERT_EQ(message(w.getSizeInt(size)), "");
        // A string is stored as a 4-byte length and its UTF-8 bytes. The five characters take 6
        // bytes because E9 becomes two, and the double adds 8, giving 18.
        EXPECT_EQ(size, 4 + 6 + 8);
    }
    CFileReader r;
    ASSERT_EQ(message(r.open(path.c_str())), "");
    CTextString s;
    double d = 0;
    ASSERT_EQ(message(r.readString(s)), "");
    ASSERT_EQ(message(r.readDouble(d)), "");
    EXPECT_EQ(s, "h\xE9llo");
    EXPECT_EQ(d, 2.5);
}
