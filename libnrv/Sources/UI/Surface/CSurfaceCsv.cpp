// Reading the band table: the accepted frequency range, the anchors of
// layout 1 and the later-row-wins rule, the optional columns of layout 2.
#include "UI/Surface/CSurfaceCsv.h"

#include "Audio/Params/ParamNumberText.h"
#include "Core/CTextStringArray.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nrv {

namespace {
constexpr double kLowest = 19.99;
constexpr double kHighest = 20000.01;
constexpr double kNear = 0.01;

bool inRange(double x)
{
    return x > kLowest && x < kHighest;
}

/// The first cell's number, 0 when it has none.
double sortKey(const CTextStringArray& row)
{
    double v = 0.0;
    if (row.count() == 0 || !parseCsvNumber(row.get(0), v))
        return 0.0;
    return v;
}

CTextStringArray anchorRow(const char* x)
{
    CTextStringArray row;
    row.add(CTextString(x));
    row.add(CTextString("0.0"));
    return row;
}
} // namespace

bool parseCsvNumber(const CTextString& cell, double& out)
{
    const std::string text = cell.toUtf8();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    const std::string body = text.substr(first, last - first + 1);
    // The framework's own number text, as the parameters' converters read
    // it: the same in every locale the host may have set, "." or "," as the
    // decimal point, and no hexadecimal, "inf" or "nan".
    bool ok = false;
    const double v = parseReal(body.c_str(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

void sortCsvRows(CCSVTable& table)
{
    // Stable, so that of rows with equal frequencies the later one stays
    // later (and wins in layout 1).
    std::vector<std::uint32_t> order(table.rowCount());
    for (std::uint32_t r = 0; r < order.size(); ++r)
        order[r] = r;
    std::vector<double> keys(order.size());
    for (std::uint32_t r = 0; r < order.size(); ++r)
        keys[r] = sortKey(table.row(r));
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    const CCSVTable old(table);
    table.clear();
    for (std::uint32_t r : order)
        table.addRow(old.row(r));
}

std::vector<CSurfaceCsvBand> readCsvBands(const CCSVTable& source, std::int32_t layout, double defaultDynamics)
{
    std::vector<CSurfaceCsvBand> out;
    if (layout != 1 && layout != 2)
        return out;
    CCSVTable table(source);
    if (layout == 1) {
        bool low = false, high = false;
        for (std::uint32_t r = 0; r < table.rowCount(); ++r) {
            // Only a row that becomes a band is an end: a lone "20000"
            // without its value would leave the curve short of the end.
            double x = 0.0;
            if (table.row(r).count() < 2 || !parseCsvNumber(table.row(r).get(0), x) || !inRange(x))
                continue;
            low = low || std::fabs(x - 20.0) <= kNear;
            high = high || std::fabs(x - 20000.0) <= kNear;
        }
        if (!low)
            table.addRow(anchorRow("20.0"));
        if (!high)
            table.addRow(anchorRow("20000.0"));
    }
    sortCsvRows(table);
    for (std::uint32_t r = 0; r < table.rowCount(); ++r) {
        const CTextStringArray& row = table.row(r);
        double x = 0.0;
        if (row.count() < 2 || !parseCsvNumber(row.get(0), x) || !inRange(x))
            continue;
        CSurfaceCsvBand band;
        band.x = x;
        if (layout == 1) {
            out.erase(std::remove_if(out.begin(), out.end(),
                                     [&](const CSurfaceCsvBand& b) { return std::fabs(b.x - x) <= kNear; }),
                      out.end());
            band.yText = row.get(1);
            out.push_back(band);
            continue;
        }
        if (row.count() < 3 || !parseCsvNumber(row.get(1), band.y) || !parseCsvNumber(row.get(2), band.bandwidth))
            continue;
        band.dynamics = defaultDynamics;
        if (row.count() >= 4 && !parseCsvNumber(row.get(3), band.dynamics))
            band.dynamics = 0.0;
        band.filterType = row.count() >= 5 ? row.get(4) : CTextString("Peaking");
        out.push_back(band);
    }
    return out;
}

} // namespace nrv
