/*
 * Exercises a reader that serves a name from the in-memory resource table when it is registered
 * there, and from a file on disk otherwise. One reader is followed through open, size query and
 * reads, then reopened on another source. Failures are compared as a list of entries, with the
 * cause first and the locations it passed through after it.
 */
#include "Core/CResourceReader.h"
#include "Core/CResourceTable.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace nrv;
using nrvtest::entries;
using nrvtest::message;

TEST(CResourceReader, EmbeddedNameReadsMemoryOtherNamesReadFiles)
{
    // The first four bytes are the count, lowest byte first, so 5, 0, 0, 0 announces five payload
    // bytes and the payload starts at block + 4.
    static const std::uint8_t block[] = {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'};
    CResourceTable::instance().registerCountPrefixed("Greeting.txt", block);
    CResourceReader r;
    ASSERT_EQ(message(r.open("Greeting.txt")), "");
    EXPECT_TRUE(r.isEmbedded());
    EXPECT_EQ(r.getDataPointer(), block + 4);
    std::uint64_t size = 0;
    ASSERT_EQ(message(r.getSize(size)), "");
    EXPECT_EQ(size, 5u);
    char text[5];
    ASSERT_EQ(message(r.read(text, 5)), "");
    EXPECT_EQ(std::string(text, 5), "hello");
    // Past the end: the memory reader's message, then both locations.
    const auto error = entries(r.read(text, 1));
    ASSERT_EQ(error.size(), 3u);
    EXPECT_EQ(error[0], "Premature end of memory resource while reading (pos 5, count 1, size 5).");
    // Searching backwards from position 0 can match just at the start, so this tests a prefix and
    // leaves the rest of the location open.
    EXPECT_EQ(error[2].rfind("libnrv/Sources/Core/CResourceReader( ", 0), 0u);

    // Names compare exactly, case included: this one falls back to a file.
    nrvtest::TempDir dir;
    const std::string path = dir.file("greeting.txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(path) << "file!";
    ASSERT_EQ(message(r.open(path.c_str())), "");
    EXPECT_FALSE(r.isEmbedded());
    EXPECT_EQ(r.getDataPointer(), nullptr);
    ASSERT_EQ(message(r.read(text, 5)), "");
    EXPECT_EQ(std::string(text, 5), "file!");
    EXPECT_EQ(message(r.open("greeting.TXT")).rfind("Unable to open file 'greeting.TXT' for reading (error 2).", 0), 0u);
    // The table is shared by the whole process, so the entry is taken out again before other tests
    // run.
    CResourceTable::instance().unregister("Greeting.txt");
}

TEST(CResourceReader, MissingFileGivesTheOpenErrorAndTheReadersLocation)
{
    CResourceReader r;
    const auto error = entries(r.open("no-such-resource.bin"));
    ASSERT_EQ(error.size(), 3u);
    EXPECT_EQ(error[0], "Unable to open file 'no-such-resource.bin' for reading (error 2).");
    EXPECT_EQ(error[1].rfind("libnrv/Sources/Core/CFileReader( ", 0), 0u);
    EXPECT_EQ(error[2].rfind("libnrv/Sources/Core/CResourceReader( ", 0), 0u);
}

TEST(CResourceReader, UseBeforeOpenFailsInsteadOfCrashing)
{
    CResourceReader r;
    char c;
    EXPECT_EQ(message(r.read(&c, 1)), "Resource reader used before open().");
    std::uint64_t v;
    EXPECT_EQ(message(r.getSize(v)), "Resource reader used before open().");
    EXPECT_EQ(r.getDataPointer(), nullptr);
}
