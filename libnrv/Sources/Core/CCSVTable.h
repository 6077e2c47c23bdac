#pragma once
// A comma-separated table: read from UTF-8 text ("," or ";" separate fields,
// double quotes group, "#" outside quotes starts a comment, fields trimmed),
// written with "," and CR LF after every line, quoting fields that hold
// ",", ";", a double quote or "#". A last line without a line end is kept.
#include "Core/CSmallArray.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CInputStream;

class CCSVTable : public CCheckedObject {
public:
    CCSVTable() = default;
    CCSVTable(const CCSVTable& other) { assign(other); }
    CCSVTable& operator=(const CCSVTable& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }
    ~CCSVTable() { clear(); }

    /// Appends the file's rows; false on an open or read failure (rows read
    /// before a read failure stay).
    bool loadFile(const CTextString& path);
    /// Appends the rows of a stream's text; false on a read failure.
    bool loadStream(CInputStream& stream);
    /// The whole table as CSV text.
    void toText(CTextString& out) const;
    /// Appends a deep copy of a row.
    void addRow(const CTextStringArray& row);
    /// Reorders the rows by the numeric value of a column (rows without it,
    /// or whose field does not parse, count as 0). Unstable.
    void sortByColumn(std::uint32_t column, bool ascending);
    /// Deep copy.
    void assign(const CCSVTable& other);
    void clear();

    std::uint32_t rowCount() const { return mRows.size(); }
    const CTextStringArray& row(std::uint32_t index) const { return *mRows[index]; }

    /// Splits one line into fields as the reader does (the line is not trimmed first).
    static void splitLine(const CTextString& line, CTextStringArray& fields);

private:
    CSmallArray<CTextStringArray*, 4> mRows;
};

} // namespace nrv
