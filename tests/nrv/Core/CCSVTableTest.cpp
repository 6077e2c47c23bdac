/*
 * Checks reading, writing, sorting and copying of a table of text fields separated by commas or
 * semicolons. The helpers turn a table into plain nested vectors of UTF-8 strings, so that a whole
 * parse result can be compared with a literal in one step. Parsing goes through a memory reader,
 * and one test feeds the text a table has written back through the same path.
 */
#include "Core/CCSVTable.h"
#include "Core/CMemoryReader.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace nrv;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows rowsOf(const CCSVTable& table)
{
    Rows rows;
    for (std::uint32_t r = 0; r < table.rowCount(); ++r) {
        std::vector<std::string> fields;
        for (std::uint32_t f = 0; f < table.row(r).count(); ++f)
            fields.push_back(table.row(r)[f].toUtf8());
        rows.push_back(fields);
    }
    return rows;
}

// A failed load is recorded without stopping, so the caller still gets whatever rows the table
// holds and its own comparison runs too.
Rows parse(const std::string& text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    CMemoryReader r(bytes.data(), std::int32_t(bytes.size()));
    CCSVTable table;
    EXPECT_TRUE(table.loadStream(r));
    return rowsOf(table);
}

CTextStringArray row(std::initializer_list<const char*> fields)
{
    CTextStringArray a;
    for (const char* f : fields)
        a.add(f);
    return a;
}

} // namespace

TEST(CCSVTable, Load_FieldsQuotesCommentsAndTrimming)
{
    struct Case {
        const char* name;
        std::string text;
        Rows expected;
    };
    // Blanks around a field are dropped even inside quotes, but separators and hashes inside
    // quotes are data. A line that is blank or holds only a comment yields no row at all, whereas
    // a separator at the end of a line does yield one more, empty field.
    const Case cases[] = {
        {"separators", "a,b;c\r\n", {{"a", "b", "c"}}},
        {"last line without line end is kept", "1,2\n3,4", {{"1", "2"}, {"3", "4"}}},
        {"comments and blank lines", "# head\n\n   \n  #x\n5 , 6 # note\n", {{"5", "6"}}},
        {"quoted separators", "\"a,b\";\"c;d\"\n", {{"a,b", "c;d"}}},
        {"doubled quote", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
        {"spaces inside quotes trimmed", "\"  x  \" , y\n", {{"x", "y"}}},
        {"trailing separator gives an empty field", "a,\n", {{"a", ""}}},
        {"hash inside quotes kept", "\"#1\",2\n", {{"#1", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.text), c.expected);
    }
}

TEST(CCSVTable, ToText_QuotesWhatNeedsItAndRoundTrips)
{
    CCSVTable table;
    table.addRow(row({"plain", "a,b", "say \"hi\"", "x;y", "#", "   "}));
    // The single byte E9 is taken as the character U+00E9, which is why it comes out as the two
    // UTF-8 bytes C3 A9 below.
    table.addRow(row({"\xE9"}));
    CTextString text;
    table.toText(text);
    EXPECT_EQ(text.toUtf8(), "plain,\"a,b\",\"say \"\"hi\"\"\",\"x;y\",\"#\",   \r\n\xC3\xA9\r\n");
    // Back through a UTF-8 reader: the same fields, the blank one empty.
    EXPECT_EQ(parse(text.toUtf8()), (Rows{{"plain", "a,b", "say \"hi\"", "x;y", "#", ""}, {"\xC3\xA9"}}));
}

TEST(CCSVTable, LoadFile_AppendsRowsOrFails)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("bands.csv");
    // The last line has no line end and must still count, so each load adds three rows and two
    // loads give six.
    std::ofstream(path, std::ios::binary) << "31,1.5\r\n62,-2\r\n125,0";
    CCSVTable table;
    ASSERT_TRUE(table.loadFile(path.c_str()));
    ASSERT_TRUE(table.loadFile(path.c_str()));
    EXPECT_EQ(table.rowCount(), 6u);
    EXPECT_FALSE(table.loadFile("/nonexistent-dir/none.csv"));
    // A load that fails leaves the rows already in the table untouched.
    EXPECT_EQ(table.rowCount(), 6u);
}

TEST(CCSVTable, SortByColumn_MissingOrBadValuesCountAsZero)
{
    CCSVTable table;
    table.addRow(row({"a", "3"}));
    table.addRow(row({"b", "-1.5"}));
    table.addRow(row({"c"}));
    table.addRow(row({"d", "x"}));
    table.addRow(row({"e", "10"}));
    table.sortByColumn(1, true);
    const Rows sorted = rowsOf(table);
    ASSERT_EQ(sorted.size(), 5u);
    EXPECT_EQ(sorted[0][0], "b");
    // "c" has no second field and "d" holds no number, so both sort as 0, between -1.5 and 3.
    // Their order relative to each other is not fixed, hence the two accepted outcomes.
    EXPECT_TRUE((sorted[1][0] == "c" && sorted[2][0] == "d") || (sorted[1][0] == "d" && sorted[2][0] == "c"));
    EXPECT_EQ(sorted[3][0], "a");
    EXPECT_EQ(sorted[4][0], "e");
    table.sortByColumn(1, false);
    EXPECT_EQ(rowsOf(table)[0][0], "e");
    EXPECT_EQ(rowsOf(table)[4][0], "b");
    CCSVTable copy;
    copy.assign(table);
    EXPECT_EQ(rowsOf(copy), rowsOf(table));
}
