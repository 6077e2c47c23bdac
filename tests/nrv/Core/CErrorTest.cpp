/*
 * Checks how errors collect a message and a trail of source locations, how that list becomes text,
 * and how the debug log writes it to a file and a sink. An error starts with addError on a null
 * pointer, and later calls hand the same object on and append to it. The log tests use global
 * settings, so they put the path and sink back at the end.
 */
#include "Core/CDebugLog.h"
#include "Core/CError.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace nrv;
using nrvtest::entries;

TEST(CError, AddError_DropsTheKeyAndAddsLocations)
{
    CError* e = addError(nullptr, "libnrv/Sources/Core/CAttrDoubler", 21, sharedEmptyString(),
                         "@nrvstr_CAttrDoubler_init_NoTargets No target objects specified.");
    // A new error gets two entries at once: the message without its leading "@key " part, then the
    // location.
    ASSERT_EQ(e->count(), 2u);
    EXPECT_EQ(e->entry(0), "No target objects specified.");
    EXPECT_EQ(e->entry(1), "libnrv/Sources/Core/CAttrDoubler( 21 )");
    // With an error already present and no message text, only a location is appended. A context
    // such as "app.main" follows it after two slashes.
    CError* same = addError(e, "libnrv/Sources/Core/CObject", 53, "app.main", sharedEmptyString());
    EXPECT_EQ(same, e);
    EXPECT_EQ(entries(same), (std::vector<std::string>{"No target objects specified.", "libnrv/Sources/Core/CAttrDoubler( 21 )",
                                                       "libnrv/Sources/Core/CObject( 53 ) // app.main"}));
}

TEST(CError, AddError_MessageForms)
{
    struct Case {
        const char* message;
        int line;
        std::vector<std::string> expected;
    };
    // The key ends at the first space, so "@nokey" has no end and stays whole, while "@key "
    // leaves an empty message. Placeholders run from %1 to %5: %6 disappears, "%%" becomes a
    // single percent sign and a lone one at the end is dropped.
    const Case cases[] = {
        {"", 0, {"", "p( 0 )"}},
        {"@nokey", -7, {"@nokey", "p( -7 )"}},
        {"@key ", 3, {"", "p( 3 )"}},
        {"plain %1 and %2", 5, {"plain A and B", "p( 5 )"}},
        {"@k %6 gone, %%1 kept, end%", 9, {" gone, %1 kept, end", "p( 9 )"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(entries(addError(nullptr, "p", c.line, sharedEmptyString(), c.message, "A", "B")), c.expected);
    }
}

TEST(CError, AddError_FifthArgumentAndGrowingEntryList)
{
    CError* e = addError(nullptr, "p", 1, sharedEmptyString(), "%5%4%3%2%1", "1", "2", "3", "4", "5");
    EXPECT_EQ(e->entry(0), "54321");
    for (int i = 0; i < 20; ++i)
        e = passError(e, "q", i);
    EXPECT_EQ(e->count(), 22u);
    EXPECT_EQ(e->entry(21), "q( 19 )");
    delete e;
}

TEST(CError, PassError_LeavesASuccessASuccess)
{
    // "return passError(call(), ...)" after a call that worked.
    EXPECT_EQ(passError(nullptr, "p", 1), nullptr);
    CError* e = passError(addError(nullptr, "p", 1, sharedEmptyString(), "x"), "q", 2);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(discardError(e));
}

TEST(CError, ErrorToText_FirstOrAllEntries)
{
    // The old content shows that the output is cleared even when there is no error to describe.
    CTextString out("stale");
    EXPECT_FALSE(errorToText(nullptr, out, true));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(errorToText(addError(nullptr, "p", 2, "obj", "Boom %1.", "x"), out, false));
    EXPECT_EQ(out, "Boom x.\r\n");
    EXPECT_TRUE(errorToText(addError(nullptr, "p", 2, "obj", "Boom."), out, true));
    EXPECT_EQ(out, "Boom.\r\np( 2 ) // obj\r\n");
    EXPECT_FALSE(discardError(nullptr));
    EXPECT_TRUE(discardError(addError(nullptr, "p", 1, sharedEmptyString(), "x")));
}

namespace {

// Keeps one string per receive call, so the tests can see how the log splits its output into
// pieces.
struct RecordingSink : CLogSink {
    void receive(const char* text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

} // namespace

TEST(CDebugLog, FirstLineTruncatesLaterLinesAppend)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("debug.log");
    {
        std::ofstream old(path);
        old << "from an earlier run";
    }
    RecordingSink sink;
    setLogSink(&sink);
    setLogFilePath(path.c_str());
    logText("first", true);
    // The false leaves out the line end, so the error message that follows continues on the same
    // line of the file, while the sink still gets it as a separate piece.
    logText("second", false);
    CError* e = addError(nullptr, "p", 4, sharedEmptyString(), "Message \xE9");
    logError(e);
    delete e;
    logLine("line", "ctx");
    logLine("alone", sharedEmptyString());
    EXPECT_EQ(nrvtest::slurp(path), "first\r\nsecondMessage \xE9\r\np( 4 )\r\nline // ctx\r\nalone\r\n");
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"first", "second", "Message \xE9", "p( 4 )", "line // ctx", "alone"}));
    setLogFilePath("");
    // The sink is a local object, so it has to be unregistered before it goes out of scope.
    setLogSink(nullptr);
    logText("nowhere", true);
    EXPECT_EQ(nrvtest::slurp(path).find("nowhere"), std::string::npos);
}

TEST(CDebugLog, LongEntriesAreCutTo1023Characters)
{
    RecordingSink sink;
    setLogSink(&sink);
    CError* e = addError(nullptr, "p", 1, sharedEmptyString(), CTextString(std::string(3000, 'x').c_str()));
    logError(e);
    delete e;
    setLogSink(nullptr);
    // The cut applies to each entry by itself: the 3000-character message shrinks to 1023, and the
    // location still arrives as the second line.
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0].size(), 1023u);
}
