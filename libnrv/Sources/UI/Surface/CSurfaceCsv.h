#pragma once
// The equalizer's bands as a CSV table (CCSVTable: "," or ";" between cells,
// quotes, "#" comments), in two layouts:
//
//   1  frequency, value                       (one combined x/y parameter)
//   2  frequency, gain, bandwidth[, dynamics[, filter type]]
//
// Only rows whose first cell is a number above 19.99 and below 20000.01
// count. Layout 1 always reaches both ends of the audio range: a table
// without a row of two or more cells at 20 (or 20000, each within 0.01)
// gets one with value 0,
// and of rows within 0.01 of each other's frequency the later one wins.
// Layout 2 reads three columns as the dynamics' default and "Peaking".
//
// Pure functions over the table: no parameter and no file is touched here.
#include "Core/CCSVTable.h"
#include "Core/CTextString.h"

#include <cstdint>
#include <vector>

namespace nrv {

/// One accepted row of a band table.
struct CSurfaceCsvBand {
    double x = 0.0;
    /// Layout 1: the value cell as written (read by the parameter's own
    /// text conversion).
    CTextString yText;
    double y = 0.0;
    double bandwidth = 0.0;
    double dynamics = 0.0;
    CTextString filterType;
};

/// The whole cell as a finite number in the framework's number text ("1e3",
/// "1,5" with a decimal comma, " 20 " after trimming by the table); false
/// for anything else.
bool parseCsvNumber(const CTextString& cell, double& out);

/// The bands of a table in ascending frequency. layout is 1 or 2 (anything
/// else gives none); defaultDynamics stands in for a missing fourth column.
/// The table is not changed (the anchors of layout 1 go into a copy).
std::vector<CSurfaceCsvBand> readCsvBands(const CCSVTable& table, std::int32_t layout, double defaultDynamics);

/// The table's rows sorted by their first cell's number, ascending.
void sortCsvRows(CCSVTable& table);

} // namespace nrv
