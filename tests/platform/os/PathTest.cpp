/*
 * Pins down the path functions as plain string operations, mostly through tables of inputs and
 * results. The paths need not exist, and only '/' separates names. The edge rows matter most:
 * root, empty strings, dots in folder names and names that begin with a dot.
 */
#include <platform/os/Path.h>

#include <gtest/gtest.h>
#include <string>

namespace platform::os::path {
namespace {

TEST(Path, AbsoluteMeansALeadingSeparator)
{
    EXPECT_TRUE(isAbsolute("/"));
    EXPECT_TRUE(isAbsolute("/a/b"));
    EXPECT_FALSE(isAbsolute(""));
    EXPECT_FALSE(isAbsolute("a/b"));
    // Backslashes and drive letters have no meaning here, and '~' is not expanded.
    EXPECT_FALSE(isAbsolute("C:\\a"));
    EXPECT_FALSE(isAbsolute("~/a"));
}

TEST(Path, JoinAddsASeparatorOnlyWhereMissing)
{
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    // An absolute second part replaces the first, as in /a + /b giving /b. An empty part adds no
    // separator, and separators already present are kept, so a// + b stays a//b.
    const Case cases[] = {
        {"/a", "b", "/a/b"},       {"/a/", "b", "/a/b"},   {"a//", "b", "a//b"},
        {"/a", "/b", "/b"},        {"", "b", "b"},         {"/a", "", "/a"},
        {"a", "b/c.txt", "a/b/c.txt"}, {"/", "b", "/b"},   {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        EXPECT_EQ(join(c.a, c.b), c.expected);
    }
}

TEST(Path, ExtractsFolderNameAndExtension)
{
    struct Case {
        const char* path;
        const char* filePath;
        const char* fileDir;
        const char* name;
        const char* ext;
    };
    // The extension starts at the last dot of the name and includes it, so b.tar.gz gives .gz and
    // "a." gives ".". A dot in a folder name or at the start of the name does not count. fileDir
    // drops the trailing separator except for the root.
    const Case cases[] = {
        {"/x/y.txt", "/x/", "/x", "y.txt", ".txt"},
        {"/y.txt", "/", "/", "y.txt", ".txt"},
        {"y.txt", "", "", "y.txt", ".txt"},
        {"a/b.tar.gz", "a/", "a", "b.tar.gz", ".gz"},
        {"/x.d/name", "/x.d/", "/x.d", "name", ""},
        {"/x/.profile", "/x/", "/x", ".profile", ""},
        {"/x/a.", "/x/", "/x", "a.", "."},
        {"/x/", "/x/", "/x", "", ""},
        {"/", "/", "/", "", ""},
        {"", "", "", "", ""},
        {"/Mixed/Case.DLL", "/Mixed/", "/Mixed", "Case.DLL", ".DLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(extractFilePath(c.path), c.filePath);
        EXPECT_EQ(extractFileDir(c.path), c.fileDir);
        EXPECT_EQ(extractFileName(c.path), c.name);
        EXPECT_EQ(extractFileExt(c.path), c.ext);
        // The parts put back together give the path.
        EXPECT_EQ(std::string(extractFilePath(c.path)) + std::string(extractFileName(c.path)), c.path);
    }
}

TEST(Path, ChangeFileExtReplacesOnlyTheLastExtension)
{
    EXPECT_EQ(changeFileExt("/a/b.dll", ".so"), "/a/b.so");
    EXPECT_EQ(changeFileExt("/a/b.tar.gz", ".xz"), "/a/b.tar.xz");
    // The dot belongs to the folder, so b has no extension and the new one is appended. The same
    // happens to .rc below.
    EXPECT_EQ(changeFileExt("/a.d/b", ".ini"), "/a.d/b.ini");
    EXPECT_EQ(changeFileExt("/a/.rc", ".ini"), "/a/.rc.ini");
    EXPECT_EQ(changeFileExt("/a/b.ini", ""), "/a/b");
}

TEST(Path, TrailingSeparators)
{
    EXPECT_EQ(includeTrailingSeparator("/a"), "/a/");
    EXPECT_EQ(includeTrailingSeparator("/a/"), "/a/");
    // An empty path stays empty; adding a separator would turn it into the root.
    EXPECT_EQ(includeTrailingSeparator(""), "");
    // All trailing separators go, but the root keeps its only one.
    EXPECT_EQ(excludeTrailingSeparator("/a//"), "/a");
    EXPECT_EQ(excludeTrailingSeparator("/"), "/");
    EXPECT_EQ(excludeTrailingSeparator("a"), "a");
}

TEST(Path, RelativeFormsKeepSeparatorsAndRoundTrip)
{
    struct Case {
        const char* path;
        const char* base;
        const char* relative;
    };
    const Case cases[] = {
        {"/a/b/c/d.txt", "/a/b", "c/d.txt"},
        {"/a/b/c/d.txt", "/a/b/", "c/d.txt"},
        {"/a/bc/d.txt", "/a/b", "/a/bc/d.txt"},   // a sibling with a longer name is outside
        {"/A/b/d.txt", "/a/b", "/A/b/d.txt"},     // names are case-sensitive
        {"/x/d.txt", "/a/b", "/x/d.txt"},
        {"/a/b", "/a/b", "/a/b"},                 // the folder itself stays absolute
        {"/etc/x", "/", "etc/x"},
        {"rel/x", "/a", "rel/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.base);
        const std::string relative = makeRelative(c.path, c.base);
        EXPECT_EQ(relative, c.relative);
        // Paths outside the base take part too: /x/d.txt stays absolute, and makeAbsolute must
        // return it unchanged. Only rel/x skips the round trip.
        if (isAbsolute(c.path)) {
            EXPECT_EQ(makeAbsolute(relative, c.base), c.path);
        }
    }
}

} // namespace
} // namespace platform::os::path
