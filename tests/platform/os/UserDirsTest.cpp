/*
 * Checks how one directory entry is read from the text of an XDG user-dirs file. parseUserDir gets
 * the text, the key and the home directory, and gives back a path or nothing. The text is handed
 * over directly, so the result does not depend on the user's own settings.
 */
#include <platform/os/UserDirs.h>

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace platform::os {
namespace {

TEST(UserDirs, ParsesTheEntryOfTheKey)
{
    struct Case {
        const char* text;
        const char* home;
        std::optional<std::string> expected;
    };
    // The last usable entry wins: $HOME/A and then $HOME/B gives /h/B, but a relative second value
    // leaves /h/A standing. $HOME counts only as a whole first component, and with an empty home
    // it gives nothing.
    const Case cases[] = {
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/u", "/home/u/Music"},
        {"XDG_MUSIC_DIR=\"$HOME/Musik/\"", "/home/u", "/home/u/Musik"},
        {"  XDG_MUSIC_DIR = \"/srv/music\"  \r\n", "/home/u", "/srv/music"},
        {"XDG_MUSIC_DIR=\"$HOME/My \\\"Tunes\\\"\"\n", "/home/u", "/home/u/My \"Tunes\""},
        {"XDG_MUSIC_DIR=\"$HOME\"\n", "/home/u", "/home/u"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/M\"\n", "/h", "/h/M"},
        {"XDG_MUSIC_DIR=\"$HOME/A\"\nXDG_MUSIC_DIR=\"$HOME/B\"\n", "/h", "/h/B"},
        {"XDG_MUSIC_DIR=\"$HOME/A\"\nXDG_MUSIC_DIR=\"relative\"\n", "/h", "/h/A"},
        // Not an entry for the key, or malformed: nothing.
        {"", "/h", std::nullopt},
        {"# XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/h", std::nullopt},
        {"XDG_MUSIC_DIRX=\"$HOME/Music\"\n", "/h", std::nullopt},
        {"XDG_MUSIC_DIR=$HOME/Music\n", "/h", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Music\n", "/h", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Music\" trailing\n", "/h", std::nullopt},
        {"XDG_MUSIC_DIR=\"Music\"\n", "/h", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOMEMusic\"\n", "/h", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "", std::nullopt},
        {"XDG_MUSIC_DIR=\"/x\\", "/h", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseUserDir(c.text, "XDG_MUSIC_DIR", c.home), c.expected);
    }
}

TEST(UserDirs, AcceptsBytesThatAreNotText)
{
    static const char kBytes[] = "XDG_MUSIC_DIR=\"/a\0b\"\n\xff\xfe";
    // Built with a length because of the zero byte inside, which would otherwise end the string
    // after /a; the 1 taken off is the literal's terminator.
    const std::string junk(kBytes, sizeof kBytes - 1);
    EXPECT_EQ(parseUserDir(junk, "XDG_MUSIC_DIR", "/h"), std::string("/a\0b", 4));
}

} // namespace
} // namespace platform::os
