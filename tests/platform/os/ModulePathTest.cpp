/*
 * Checks that modulePath maps a code address to the absolute path of the program or library that
 * holds it, and that thisModulePath does the same for the calling code. Expected paths come from
 * canonical, so links must be resolved too. The loaded fixture shows that a module finds its own
 * file and not the program's.
 */
#include <platform/os/ModulePath.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gnu/libc-version.h>
#include <gtest/gtest.h>

namespace platform::os {
namespace {

// Exists only to supply an address inside this program.
int functionInThisProgram() { return 1; }

TEST(ModulePath, AddressInTheProgramGivesTheProgramsAbsolutePath)
{
    const std::string path = modulePath(reinterpret_cast<const void*>(&functionInThisProgram));
    EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
}

TEST(ModulePath, AddressInASharedLibraryGivesThatLibrary)
{
    // A libc function no sanitizer runtime replaces.
    const std::string path = modulePath(reinterpret_cast<const void*>(&gnu_get_libc_version));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("libc"), std::string::npos) << path;
    EXPECT_EQ(path, std::filesystem::canonical(path).string());
}

TEST(ModulePath, ThisModulePathInTheProgramIsTheProgram)
{
    EXPECT_EQ(thisModulePath(), std::filesystem::canonical("/proc/self/exe").string());
}

// The plug-in case: code inside a loaded module asks for its own path.
TEST(ModulePath, ALoadedModuleFindsItsOwnPath)
{
    void* module = dlopen(LMX_OS_MODULE_FIXTURE, RTLD_NOW | RTLD_LOCAL);
    // A fatal check, because dlsym below needs a valid handle.
    ASSERT_NE(module, nullptr) << dlerror();
    using Query = int (*)(char*, int);
    auto query = reinterpret_cast<Query>(dlsym(module, "lmxFixtureModulePath"));
    ASSERT_NE(query, nullptr);
    char buffer[4096];
    // The fixture returns the path's length, or -1 when the buffer cannot hold the path and its
    // terminating zero.
    ASSERT_GT(query(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), std::filesystem::canonical(LMX_OS_MODULE_FIXTURE).string());
    EXPECT_EQ(moduleFolder(buffer), std::filesystem::canonical(LMX_OS_MODULE_FIXTURE).parent_path().string() + "/");
    dlclose(module);
}

TEST(ModulePath, AddressOutsideEveryModuleGivesEmpty)
{
    EXPECT_EQ(modulePath(nullptr), "");
    // A stack address is valid memory but belongs to no loaded file.
    int onTheStack = 0;
    EXPECT_EQ(modulePath(&onTheStack), "");
}

TEST(ModulePath, FolderKeepsTheTrailingSeparator)
{
    EXPECT_EQ(moduleFolder("/usr/lib/vst/plugin.so"), "/usr/lib/vst/");
    EXPECT_EQ(moduleFolder("/plugin.so"), "/");
    // With no separator there is no folder to name, so the result is empty and not "./".
    EXPECT_EQ(moduleFolder("plugin.so"), "");
    EXPECT_EQ(moduleFolder(""), "");
}

} // namespace
} // namespace platform::os
