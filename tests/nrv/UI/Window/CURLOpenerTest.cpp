// The URL opener: which addresses go out and how they are encoded, and,
// with a recording xdg-open first on PATH, exactly the allowed addresses
// arriving as one argument each.
#include "UI/Window/CURLOpener.h"
#include "ViewTreeSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using nrv::CTextString;
using nrv::CURLOpener;

TEST(CURLOpener, OnlyWebAndMailAddressesGoOutEncoded)
{
    struct Case {
        const char16_t* url; // texts are UTF-16 in the framework
        const char* sent;    // "" refused
    };
    // The scheme is matched without regard to case but sent as written. An existing %20 stays as
    // it is and is not turned into %2520. Characters outside ASCII go out as the escaped bytes of
    // their UTF-8 form, so é becomes %C3%A9. A scheme with nothing after it is refused, and so is
    // a leading space, while a trailing space is encoded.
    const Case cases[] = {
        {u"https://example.com/a b", "https://example.com/a%20b"},
        {u"http://example.com/a  b ", "http://example.com/a%20%20b%20"},
        {u"https://example.com/already%20encoded x", "https://example.com/already%20encoded%20x"},
        {u"HTTPS://Example.com/Q?x=1&y=2#top", "HTTPS://Example.com/Q?x=1&y=2#top"},
        {u"mailto:info@example.com?subject=Hi there", "mailto:info@example.com?subject=Hi%20there"},
        {u"https://example.com/été", "https://example.com/%C3%A9t%C3%A9"},
        {u"https://example.com/\"<>\\^`{|}", "https://example.com/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {u"https://example.com/\n\t", "https://example.com/%0A%09"},
        {u"", ""},
        {u"file:///etc/passwd", ""},
        {u"/usr/bin/xterm", ""},
        {u"javascript:alert(1)", ""},
        {u"--help", ""},
        {u"ftp://example.com", ""},
        {u"https://", ""},
        {u" https://example.com", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CURLOpener::safeUrl(CTextString(c.url)), c.sent) << CTextString(c.url).toUtf8();
}

TEST(CURLOpener, TheLauncherGetsExactlyTheAllowedAddresses)
{
    // The process id keeps test processes running at the same time out of each other's directory;
    // the removal below clears what an earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("nrv-url-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto log = dir / "calls.txt";
    {
        // Each call one line (one short append): the argument count and the
        // first argument in brackets. The launchers run side by side, so
        // the lines may come in any order.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s [%s]\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    }
    // A newly written file has no execute permission, and without it the search along PATH would
    // pass over the script. The stream is closed by the end of its block, so the text is complete
    // before anything runs it.
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    viewtest::ViewTree tree("UrlOpener.xml", R"(<ui:url-opener name="url-opener"/>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* opener = tree.find<CURLOpener>("ui.url-opener");
    ASSERT_NE(opener, nullptr);
    viewtest::LogCapture logged;
    // Three of the five addresses are allowed. The first carries characters special to a shell:
    // had one interpreted the address, the semicolon would have cut it and the recorded argument
    // would differ.
    for (const char16_t* url :
         {u"https://example.com/a b;$(reboot)", u"file:///etc/passwd", u"mailto:a@b.c", u"", u"http://x.org/ü"}) {
        // Neither setting an address nor opening it returns an error, even for a refused one; a
        // refusal shows in the log instead.
        ASSERT_EQ(nrvtest::message(opener->setAttrText(CTextString("url"), CTextString(url), true)), "");
        ASSERT_EQ(nrvtest::message(opener->runEvent(CTextString("open-url"))), "") << CTextString(url).toUtf8();
    }
    // The launchers must be done before PATH is restored and the record read, or a line could
    // still be missing.
    opener->waitForLaunchers();
    ::setenv("PATH", oldPath.c_str(), 1);
    std::ifstream in(log);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    std::sort(calls.begin(), calls.end());
    // The expected lines are in sorted order: http comes before https because a colon sorts before
    // the letter s. The leading 1 is the argument count, so the space and the semicolon did not
    // split the address.
    EXPECT_EQ(calls, (std::vector<std::string>{"1 [http://x.org/%C3%BC]", "1 [https://example.com/a%20b;$(reboot)]",
                                               "1 [mailto:a@b.c]"}));
    EXPECT_TRUE(logged.has("URL refused (only http, https and mailto open): file:///etc/passwd"));
    std::filesystem::remove_all(dir);
}
