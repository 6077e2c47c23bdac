/*
 * Runs the file wrapper, the path helpers and the replace-on-commit writer against real files in a
 * temporary folder. Calls report 0 or an errno-style code, and results such as sizes and byte
 * counts come back through reference arguments. ReplacingFile is driven from begin() through
 * writes on file() to either commit() or destruction, with the folder's entry count showing
 * whether a temporary remains.
 */
#include <platform/os/File.h>

#include "TempFolder.h"
#include "TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using platform::os::File;
using platform::os::FileStatus;
using platform::os::ReplacingFile;

namespace {

// Returns the whole content, or a marker text when the file cannot be opened, so a failed open
// shows up in a comparison instead of passing for an empty file.
std::string readAll(const std::string& path)
{
    File f;
    if (f.open(path, File::Mode::Read) != 0)
        return "<unreadable>";
    std::string text;
    // Seven bytes is small enough that the longer contents in these tests take several reads. A
    // count of 0 with result 0 is the end of the file.
    char buffer[7];
    for (;;) {
        std::size_t n = 0;
        if (f.readSome(buffer, sizeof buffer, n) != 0 || n == 0)
            return text;
        text.append(buffer, n);
    }
}

} // namespace

TEST(File, ModesCreateEmptyAndKeep)
{
    lmx::test::TempFolder dir;
    const std::string path = dir.file("a.bin");
    struct Case {
        const char* name;
        File::Mode mode;
        const char* before; // nullptr: no file
        int openError;
        const char* after;
    };
    // In the last row "xy" is written at offset 0 over "old", leaving "xyd": Append keeps the
    // content but does not move to the end, so a caller who wants to extend the file has to seek
    // first.
    const Case cases[] = {
        {"read a missing file", File::Mode::Read, nullptr, ENOENT, nullptr},
        {"rewrite creates", File::Mode::Rewrite, nullptr, 0, "xy"},
        {"rewrite empties", File::Mode::Rewrite, "old contents", 0, "xy"},
        {"append creates", File::Mode::Append, nullptr, 0, "xy"},
        {"append keeps and starts at 0", File::Mode::Append, "old", 0, "xyd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is ignored on purpose, since the file may not exist yet. Removing it keeps
        // one case's content out of the next.
        platform::os::removeFile(path);
        if (c.before) {
            ASSERT_TRUE(lmx::test::writeFile(path, c.before));
        }
        File f;
        ASSERT_EQ(f.open(path, c.mode), c.openError);
        EXPECT_EQ(f.isOpen(), c.openError == 0);
        if (c.openError == 0) {
            std::size_t done = 0;
            EXPECT_EQ(f.writeAll("xy", 2, done), 0);
            EXPECT_EQ(done, 2u);
            EXPECT_EQ(f.close(), 0);
            EXPECT_EQ(readAll(path), c.after);
        }
        EXPECT_EQ(f.close(), 0) << "closing a closed file succeeds";
    }
}

TEST(File, SeekSizeAndReadsToTheEnd)
{
    lmx::test::TempFolder dir;
    const std::string path = dir.file("b.bin");
    ASSERT_TRUE(lmx::test::writeFile(path, "0123456789"));
    File f;
    ASSERT_EQ(f.open(path, File::Mode::Read), 0);
    std::uint64_t size = 0, at = 0;
    EXPECT_EQ(f.getSize(size), 0);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(f.seek(4, File::From::Start, at), 0);
    EXPECT_EQ(at, 4u);
    // One before the end of ten bytes is offset 9. The read of four bytes then gets just one,
    // which is a success and not an error; the next gets 0.
    EXPECT_EQ(f.seek(-1, File::From::End, at), 0);
    EXPECT_EQ(at, 9u);
    char c[4];
    std::size_t n = 0;
    EXPECT_EQ(f.readSome(c, 4, n), 0);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(f.readSome(c, 4, n), 0);
    EXPECT_EQ(n, 0u) << "0 at the end";
    // The target offset would be negative, and the seek must report that as an error.
    EXPECT_NE(f.seek(-20, File::From::Start, at), 0);
    File closed;
    EXPECT_EQ(closed.readSome(c, 4, n), EBADF);
    // Moving hands the descriptor over.
    File moved(std::move(f));
    EXPECT_FALSE(f.isOpen());
    EXPECT_TRUE(moved.isOpen());
}

// A FIFO without a writer holds a plain open() for ever: each case runs
// inside the test's own bound, and none may wait.
TEST(File, ReadRegularRefusesWhatIsNoRegularFileWithoutWaiting)
{
    lmx::test::TempFolder dir;
    const std::string regular = dir.file("plain.txt");
    ASSERT_TRUE(lmx::test::writeFile(regular, std::string("twelve bytes")));
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.file("link-to-pipe");
    std::filesystem::create_symlink(fifo, link);
    const std::string fileLink = dir.file("link-to-plain");
    std::filesystem::create_symlink(regular, fileLink);
    struct Case {
        std::string path;
        int expected;
    } cases[] = {
        {regular, 0},
        {fileLink, 0},
        {fifo, File::kNotRegularFile},
        {link, File::kNotRegularFile},
        {dir.path(), File::kNotRegularFile},
        {"/dev/null", File::kNotRegularFile},
        {"/dev/zero", File::kNotRegularFile},
        {dir.file("missing"), ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        File f;
        EXPECT_EQ(f.open(c.path, File::Mode::ReadRegular), c.expected);
        EXPECT_EQ(f.isOpen(), c.expected == 0);
        // Starting with "old" shows that a failed read clears the output text instead of leaving
        // what was there.
        std::string text = "old";
        EXPECT_EQ(platform::os::readRegularFile(c.path, 1 << 20, text), c.expected);
        EXPECT_EQ(text, c.expected == 0 ? "twelve bytes" : "");
    }
    std::string text;
    // The limit is inclusive: twelve bytes do not fit in 11 and give EFBIG with empty text, while
    // a limit of exactly 12 returns them all.
    EXPECT_EQ(platform::os::readRegularFile(regular, 11, text), EFBIG);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(platform::os::readRegularFile(regular, 12, text), 0);
    EXPECT_EQ(text, "twelve bytes");
}

TEST(File, StatusOfPaths)
{
    lmx::test::TempFolder dir;
    ASSERT_TRUE(lmx::test::writeFile(dir.file("f"), "abc"));
    FileStatus s;
    EXPECT_EQ(platform::os::statPath(dir.file("f"), s), 0);
    EXPECT_TRUE(s.exists);
    EXPECT_FALSE(s.isDirectory);
    EXPECT_EQ(s.size, 3u);
    EXPECT_EQ(platform::os::statPath(dir.path(), s), 0);
    EXPECT_TRUE(s.isDirectory);
    // A missing path is an answer and not a failure: the result is 0 and exists turns false.
    // removeFile() below, by contrast, reports ENOENT.
    EXPECT_EQ(platform::os::statPath(dir.file("missing"), s), 0);
    EXPECT_FALSE(s.exists);
    EXPECT_EQ(platform::os::statPath(dir.file("f/below"), s), 0) << "below a file: missing";
    EXPECT_FALSE(s.exists);
    EXPECT_EQ(platform::os::makeDirectory(dir.file("d")), 0);
    EXPECT_EQ(platform::os::makeDirectory(dir.file("d")), EEXIST);
    EXPECT_EQ(platform::os::removeFile(dir.file("missing")), ENOENT);
}

TEST(File, FreeSpaceIsWhatTheFileSystemLeavesToUsers)
{
    lmx::test::TempFolder dir;
    // An arbitrary start value, so that the check after the failed call can tell an untouched
    // output from one set to zero.
    std::uint64_t bytes = 7;
    EXPECT_EQ(platform::os::freeSpace(dir.file("missing"), bytes), ENOENT);
    EXPECT_EQ(bytes, 7u) << "left as it was";
    ASSERT_EQ(platform::os::freeSpace(dir.path(), bytes), 0);
    const auto reference = std::filesystem::space(dir.path()).available;
    // Other programs write to the same disk between the two reads.
    const std::uint64_t slack = 256ull << 20;
    // The slack is added on either side and not subtracted, because the values are unsigned and a
    // nearly full disk would make a subtraction wrap round.
    EXPECT_LE(bytes, reference + slack);
    EXPECT_GE(bytes + slack, reference);
}

TEST(ReplacingFile, CommitReplacesAndAbandonKeepsTheOldFile)
{
    lmx::test::TempFolder dir;
    const std::string target = dir.file("saved.dat");
    ASSERT_TRUE(lmx::test::writeFile(target, "old"));
    std::size_t done = 0;
    {
        ReplacingFile r;
        ASSERT_EQ(r.begin(target), 0);
        EXPECT_TRUE(r.inProgress());
        EXPECT_EQ(r.file().writeAll("new!", 4, done), 0);
        EXPECT_EQ(readAll(target), "old") << "readers see the old file until the commit";
        // The target and the temporary: new content is written beside the target, in the same
        // folder, so the commit can be a rename within one file system.
        EXPECT_EQ(dir.entryCount(), 2u);
    } // abandoned by the destructor
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(dir.entryCount(), 1u) << "no temporary left behind";

    ReplacingFile r;
    ASSERT_EQ(r.begin(target), 0);
    EXPECT_EQ(r.file().writeAll("new!", 4, done), 0);
    EXPECT_EQ(r.commit(), 0);
    EXPECT_FALSE(r.inProgress());
    EXPECT_EQ(readAll(target), "new!");
    EXPECT_EQ(dir.entryCount(), 1u);
    // A finished commit ends the operation, so a second one has no open file to work on and must
    // not touch the target again.
    EXPECT_EQ(r.commit(), EBADF) << "nothing in progress";
}

TEST(ReplacingFile, FailuresLeaveTheTargetAndNoTemporary)
{
    lmx::test::TempFolder dir;
    // A folder where the temporary goes: it cannot be made.
    const std::string target = dir.file("blocked");
    ASSERT_TRUE(lmx::test::writeFile(target, "kept"));
    ReplacingFile r;
    // Repeats the naming rule of ReplacingFile: target, ".tmp-" and the process id. If that rule
    // changes, this folder no longer blocks begin() and the test has to change with it.
    const std::string temporary = target + ".tmp-" + std::to_string(::getpid());
    ASSERT_EQ(platform::os::makeDirectory(temporary), 0);
    EXPECT_NE(r.begin(target), 0);
    EXPECT_FALSE(r.inProgress());
    EXPECT_EQ(readAll(target), "kept");
    // The blocking folder has to be gone before the entry count below, which expects just the kept
    // file and the folder made next.
    platform::os::removeFile(temporary);
    ::rmdir(temporary.c_str());
    // A folder in the target's place: the rename fails, the temporary goes.
    const std::string folder = dir.file("folder");
    ASSERT_EQ(platform::os::makeDirectory(folder), 0);
    ASSERT_TRUE(lmx::test::writeFile(folder + "/inside", "x"));
    // begin() succeeds here because it only makes the temporary beside the folder. The conflict
    // first shows when commit() tries to rename a file onto a directory.
    ASSERT_EQ(r.begin(folder), 0);
    EXPECT_NE(r.commit(), 0);
    EXPECT_EQ(dir.entryCount(), 2u) << "the temporary was removed";
    EXPECT_EQ(r.begin(""), ENOENT);
}
