/*
 * Checks how a library handle opens, binds symbols, moves and closes, and how pinning keeps a
 * mapping alive after the last close. The names are glibc's on Linux, libm.so.6 and libc.so.6, and
 * the pinning case also opens a fixture library named by a macro.
 */
#include <platform/os/ModulePath.h>
#include <platform/os/SharedLibrary.h>

#include <gtest/gtest.h>
#include <string>

namespace platform::os {
namespace {

TEST(SharedLibrary, OpensBindsAndClosesALibrary)
{
    SharedLibrary m;
    std::string error;
    ASSERT_TRUE(m.open("libm.so.6", error)) << error;
    auto* cosine = reinterpret_cast<double (*)(double)>(m.symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(m.symbol("lmx_no_such_symbol"), nullptr);
    SharedLibrary moved(std::move(m));
    EXPECT_FALSE(m.isOpen());
    EXPECT_TRUE(moved.isOpen());
    EXPECT_TRUE(moved.close());
    EXPECT_FALSE(moved.isOpen());
    EXPECT_EQ(moved.symbol("cos"), nullptr) << "a closed library answers no symbol";
}

TEST(SharedLibrary, AMissingLibraryIsRefusedWithTheSystemsReason)
{
    SharedLibrary m;
    std::string error;
    EXPECT_FALSE(m.open("liblmx-not-there.so.7", error));
    EXPECT_FALSE(m.isOpen());
    EXPECT_NE(error.find("liblmx-not-there.so.7"), std::string::npos) << error;
}

TEST(SharedLibrary, APinnedLibraryStaysMappedAfterItsLastClose)
{
    EXPECT_FALSE(pinLoadedLibrary("liblmx-not-there.so.7")) << "pinning never loads";
    EXPECT_TRUE(pinLoadedLibrary("libc.so.6"));

    SharedLibrary m;
    std::string error;
    ASSERT_TRUE(m.open(LMX_OS_PIN_FIXTURE, error)) << error;
    const void* entry = m.symbol("lmxFixtureModulePath");
    ASSERT_NE(entry, nullptr);
    // Read while the library is still open, to have a path to pin and to compare with after the
    // close.
    const std::string path = modulePath(entry);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(pinLoadedLibrary(path.c_str()));
    ASSERT_TRUE(m.close());
    // The address is only looked up, not called; the same path shows that the close left it
    // mapped.
    EXPECT_EQ(modulePath(entry), path) << "still mapped where it was";
}

} // namespace
} // namespace platform::os
