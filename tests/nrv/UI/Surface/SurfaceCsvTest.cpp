// The band table read from CSV text: the frequency range, the anchors and
// the later-row-wins rule of layout 1, the optional columns of layout 2,
// separators, quotes and comments, and a written table read back whole.
#include "Core/CCSVTable.h"
#include "Core/CMemoryReader.h"
#include "UI/Surface/CSurfaceCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nrv::CCSVTable;
using nrv::CSurfaceCsvBand;
using nrv::CTextString;

namespace {

// Loads the text through a memory reader over a byte copy that stays alive until the function
// returns. A failed load is reported but does not stop the test, because the fatal checks cannot
// be used in a function that returns a value; the table is then compared as it stands.
CCSVTable tableOf(const std::string& text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    nrv::CMemoryReader reader(bytes.data(), std::int32_t(bytes.size()));
    CCSVTable table;
    EXPECT_TRUE(table.loadStream(reader));
    return table;
}

/// "x:y" per band (layout 1) or "x:y:bw:dyn:type" (layout 2), joined by " ".
std::string describe(const std::vector<CSurfaceCsvBand>& bands, int layout)
{
    std::string out;
    for (const CSurfaceCsvBand& b : bands) {
        char buffer[128];
        // Layout 1 prints the value cell as text, so "1,5" is compared as written. The frequency
        // gets ten significant digits because the default six would lose the 0.005 of 1000.005.
        if (layout == 1)
            std::snprintf(buffer, sizeof buffer, "%.10g:%s", b.x, b.yText.toUtf8().c_str());
        else
            std::snprintf(buffer, sizeof buffer, "%.10g:%g:%g:%g:%s", b.x, b.y, b.bandwidth, b.dynamics,
                          b.filterType.toUtf8().c_str());
        out += (out.empty() ? "" : " ") + std::string(buffer);
    }
    return out;
}

} // namespace

TEST(SurfaceCsv, TablesReadAsBands)
{
    struct Case {
        const char* what;
        int layout;
        std::string text;
        std::string bands;
    };
    // In the first case 1000 and 1000.005 are near enough to be one band, and the later row's 5
    // replaces the 3. Neither is an end of the range, so 20 and 20000 are added with the value
    // 0.0.
    const Case cases[] = {
        {"the later of two near rows wins; anchors at both ends", 1, "1000;3\r\n1000.005,5\r\n",
         "20:0.0 1000.005:5 20000:0.0"},
        {"ends already present get no anchors; 19.995 counts as 20", 1, "19.995,1\n20000,2\n500,3\n",
         "19.995:1 500:3 20000:2"},
        {"an end row without its value is no end", 1, "20\n500,1\n20000\n", "20:0.0 500:1 20000:0.0"},
        {"nothing usable: the anchors only", 1, "x,y\n\n# only a comment\nabc\n", "20:0.0 20000:0.0"},
        {"comments, blank lines and out-of-range rows", 1, "# head\n\n500,1 # a note\n19.99,4\n20000.01,4\n",
         "20:0.0 500:1 20000:0.0"},
        {"a quoted value cell is read whole", 1, "700,\"1,5\"\n", "20:0.0 700:1,5 20000:0.0"},
        {"three columns: default dynamics and Peaking", 2, "100,3,0.5\n50,-2,1\n",
         "50:-2:1:0.25:Peaking 100:3:0.5:0.25:Peaking"},
        {"five columns, a dynamics that is no number reads 0", 2, "200,1,2,x,Low Shelf\n300,1,2,7,High Cut\n",
         "200:1:2:0:Low Shelf 300:1:2:7:High Cut"},
        {"short rows and rows without numbers are skipped", 2, "100,3\n100,a,1\n100,1,b\n20001,1,1\n", ""},
        {"no anchors in layout 2", 2, "", ""},
        {"hex, inf and nan are no numbers", 2, "0x100,1,1\ninf,1,1\n100,nan,1\n1e2,1,1\n", "100:1:1:0.25:Peaking"},
        // As the parameters' converters read numbers: a decimal comma in a
        // quoted cell, but no point without a digit after it.
        {"a quoted decimal comma is a number; 5. and 1.e3 are not", 2, "100,\"1,5\",2\n200,5.,1\n300,1,1.e3\n",
         "100:1.5:2:0.25:Peaking"},
        {"an unknown layout reads nothing", 3, "100,1,1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CCSVTable table = tableOf(c.text);
        // The 0.25 is the dynamics for rows of three columns: "100,3,0.5" becomes
        // 100:3:0.5:0.25:Peaking, while the unreadable "x" in a five-column row gives 0 instead.
        EXPECT_EQ(describe(nrv::readCsvBands(table, c.layout, 0.25), c.layout), c.bands);
    }
}

TEST(SurfaceCsv, AWrittenTableReadsBackWithItsQuotesAndOrder)
{
    struct Case {
        int layout;
        std::vector<std::vector<const char*>> rows;
        std::string bands;
    };
    // The cells hold what quoting must protect: a comma inside "1,5" and quotes inside the type
    // name. The empty dynamics cell is present in its row, so it comes back as 0 and not as the
    // default 0.25.
    const Case cases[] = {
        {1, {{"5000.000", "-3.000"}, {"20.000", "1,5"}, {"20000.000", "2.000"}}, "20:1,5 5000:-3.000 20000:2.000"},
        {2,
         {{"8000.000", "1.500", "0.700", "", "Peaking"}, {"60.000", "-6.000", "1.000", "0.300", "Low \"Shelf\""}},
         "60:-6:1:0.3:Low \"Shelf\" 8000:1.5:0.7:0:Peaking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        CCSVTable written;
        for (const auto& cells : c.rows) {
            nrv::CTextStringArray row;
            for (const char* cell : cells)
                row.add(CTextString(cell));
            written.addRow(row);
        }
        // Both cases add a higher frequency first, so the first row holds 20 or 60 only after
        // sorting.
        nrv::sortCsvRows(written);
        EXPECT_DOUBLE_EQ(std::stod(written.row(0).get(0).toUtf8()), c.layout == 1 ? 20.0 : 60.0)
            << "sorted by frequency";
        CTextString text;
        written.toText(text);
        const CCSVTable read = tableOf(text.toUtf8());
        // A row split or lost by the quoting ends the test here, before the bands are compared.
        ASSERT_EQ(read.rowCount(), written.rowCount());
        EXPECT_EQ(describe(nrv::readCsvBands(read, c.layout, 0.25), c.layout), c.bands);
    }
}
