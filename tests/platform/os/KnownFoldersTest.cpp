/*
 * Tests how well-known folders are found on a system that follows the XDG conventions.
 * resolveKnownFolder() is checked as a plain function of its inputs, with a table of cases;
 * knownFolderPath() is then checked end to end by changing the process environment and writing a
 * user-dirs file into a temporary folder.
 */
#include <platform/os/KnownFolders.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace platform::os {
namespace {

TEST(KnownFolders, MapsEachFolderFromItsInputs)
{
    struct Case {
        const char* name;
        KnownFolder folder;
        // The four strings are, in order, the home folder, the data folder variable, the config
        // folder variable and the text of the user-dirs file.
        FolderInputs inputs;
        std::string expected;
    };
    const std::string music = "XDG_MUSIC_DIR=\"$HOME/Musik\"\n";
    // Results carry no trailing slash: "/data/" becomes "/data" and home "/home/u/" gives
    // "/home/u/.config". A relative path counts as not set, and an empty result means that the
    // folder is unknown.
    const Case cases[] = {
        {"local default", KnownFolder::LocalAppData, {"/home/u", "", "", ""}, "/home/u/.local/share"},
        {"local from variable", KnownFolder::LocalAppData, {"/home/u", "/data/", "", ""}, "/data"},
        {"local relative variable ignored", KnownFolder::LocalAppData, {"/home/u", "data", "", ""}, "/home/u/.local/share"},
        {"config default", KnownFolder::AppData, {"/home/u/", "", "", ""}, "/home/u/.config"},
        {"config from variable", KnownFolder::AppData, {"/home/u", "", "/cfg", ""}, "/cfg"},
        {"common", KnownFolder::CommonAppData, {"", "", "", ""}, "/etc/xdg"},
        {"music default", KnownFolder::Music, {"/home/u", "", "", ""}, "/home/u/Music"},
        {"music from user dirs", KnownFolder::Music, {"/home/u", "", "", music}, "/home/u/Musik"},
        {"music set to home means default", KnownFolder::Music,
         {"/home/u", "", "", "XDG_MUSIC_DIR=\"$HOME/\"\n"}, "/home/u/Music"},
        // No home: never a folder at the file-system root.
        {"local without home", KnownFolder::LocalAppData, {"", "", "", ""}, ""},
        {"config relative home", KnownFolder::AppData, {"home", "", "", ""}, ""},
        {"music without home", KnownFolder::Music, {"", "", "", music}, ""},
        {"absolute variables need no home", KnownFolder::AppData, {"", "", "/cfg", ""}, "/cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveKnownFolder(c.folder, c.inputs), c.expected);
    }
}

// The live path reads the environment and the user-dirs file under the config folder.
TEST(KnownFolders, CurrentInputsComeFromTheEnvironmentAndUserDirsFile)
{
    // Unique per process, so parallel runs of this program do not share the file.
    const std::string root = ::testing::TempDir() + "known-folders-" + std::to_string(getpid());
    const std::string config = root + "/cfg";
    std::filesystem::create_directories(config);
    {
        FILE* f = std::fopen((config + "/user-dirs.dirs").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("XDG_MUSIC_DIR=\"$HOME/Tunes\"\n", f);
        std::fclose(f);
    }
    const char* savedHome = std::getenv("HOME");
    // Copied into a string because the pointer from getenv() may no longer be valid once setenv()
    // changes the variable.
    const std::string oldHome = savedHome ? savedHome : "";
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Without this, a value from the caller's environment would decide LocalAppData and the
    // default under the new home would not be tested.
    unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(knownFolderPath(KnownFolder::AppData), config);
    EXPECT_EQ(knownFolderPath(KnownFolder::LocalAppData), root + "/.local/share");
    // $HOME in the file stands for the home folder set above, so the entry resolves to a path
    // under root.
    EXPECT_EQ(knownFolderPath(KnownFolder::Music), root + "/Tunes");
    EXPECT_EQ(knownFolderPath(KnownFolder::CommonAppData), "/etc/xdg");

    // A file past 64 KiB is no user-dirs file: its entries are ignored.
    {
        FILE* f = std::fopen((config + "/user-dirs.dirs").c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The valid entry comes first and the 71,680-byte comment pushes the file past 65,536
        // bytes. The entry lies well within the limit, so the test shows that the whole file is
        // dropped, not just its tail.
        std::fputs("XDG_MUSIC_DIR=\"$HOME/Tunes\"\n", f);
        const std::string comment = "#" + std::string(70 * 1024, 'x') + "\n";
        std::fputs(comment.c_str(), f);
        std::fclose(f);
    }
    // This call gave Tunes a moment ago; the default now also shows that the file is read again
    // and no earlier answer is kept.
    EXPECT_EQ(knownFolderPath(KnownFolder::Music), root + "/Music");

    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(root);
    // HOME may have been unset before the test, which is not the same as empty, so it is unset
    // again in that case.
    if (savedHome)
        setenv("HOME", oldHome.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace
} // namespace platform::os
