/*
 * Checks by a table how a name is resolved against a dotted process path, with "^" going up one
 * level and "/" starting from the top.
 */
#include "Audio/Process/ProcessNames.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

TEST(RelativeName, ResolvesAgainstTheProcessPath)
{
    struct Case {
        const char* path;
        const char* name;
        const char* expected;
    };
    // Going up past the first part leaves an empty path whose joining dot stays: "modMain" with
    // "^^^deep" gives ".deep".
    const Case cases[] = {
        {"modMain.modInRouter", "routing", "modMain.modInRouter.routing"},
        {"modMain.modInRouter", "^io-params.in-routing", "modMain.io-params.in-routing"},
        {"modMain.modInRouter", "^^x", ".x"},
        {"modMain.modInRouter", "/abs.name", "abs.name"},
        {"modMain.modInRouter", "^", "modMain"},
        {"modMain.modInRouter", "", "modMain.modInRouter"},
        {"modMain.modInRouter", ".suffix", "modMain.modInRouter.suffix"},
        {"modMain", "^^^deep", ".deep"},
        {"", "name", ".name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " + " + c.name);
        EXPECT_EQ(audiotest::S(nrv::resolveRelativeName(nrv::CTextString(c.path), nrv::CTextString(c.name))), c.expected);
    }
}
