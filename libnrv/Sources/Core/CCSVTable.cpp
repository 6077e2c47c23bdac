/*
 * Reads comma-separated text into rows of fields, writes it back and sorts it by a numeric column.
 * Both loaders hand a line reader to readRows, which skips blank and comment lines, splits the
 * others with splitLine and appends them through addRow. The table owns a heap copy of each row,
 * so sorting and assigning rebuild it from copies, and clear deletes the rows. toText quotes
 * whatever splitLine would otherwise treat as syntax.
 */
#include "Core/CCSVTable.h"

#include "Core/CDebugLog.h"
#include "Core/CTextReaderLine.h"
#include "Core/NumberText.h"

#include <algorithm>

namespace nrv {

namespace {

bool needsQuotes(const CTextString& field)
{
    for (std::uint32_t i = 0; i < field.length(); ++i) {
        // The semicolon counts although toText separates with commas only, because splitLine ends
        // a field at either.
        const std::uint32_t c = field.at(i);
        if (c == ',' || c == ';' || c == '"' || c == '#')
            return true;
    }
    return false;
}

bool readRows(CCSVTable& table, CTextReaderLine& reader)
{
    CTextString line;
    for (;;) {
        std::uint32_t terminator = 0;
        if (CError* error = reader.readLine(line, terminator)) {
            logError(error);
            delete error;
            return false;
        }
        // The text's last line counts even without a line end.
        const CTextString trimmed = line.trim();
        // Testing the trimmed line also catches comments that are indented, and at(0) is reached
        // only when there is a character to read.
        if (!trimmed.empty() && trimmed.at(0) != '#') {
            CTextStringArray fields;
            CCSVTable::splitLine(trimmed, fields);
            table.addRow(fields);
        }
        if (terminator == 0)
            return true;
    }
}

} // namespace

void CCSVTable::splitLine(const CTextString& line, CTextStringArray& fields)
{
    CTextString field;
    // justClosed remembers that the previous character closed a quoted part, which is how a
    // doubled quote is told from a new opening one.
    bool inQuotes = false, justClosed = false;
    for (std::uint32_t i = 0; i < line.length(); ++i) {
        const std::uint32_t c = line.at(i);
        // Inside quotes, separators and "#" are plain text. A quote that is never closed runs to
        // the end of the line.
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
                justClosed = true;
            } else {
                field.appendChar(c);
                justClosed = false;
            }
            continue;
        }
        if (c == '"') {
            // In "a""b" the second quote closes the part, and the third adds a quote character and
            // opens it again, giving a"b.
            if (justClosed) {
                field.appendChar('"');
                justClosed = false;
            }
            inQuotes = true;
        } else if (c == ',' || c == ';') {
            fields.add(field.trim());
            field.freeBuffer();
            // Without this reset, the opening quote of the second field in "a","b" would be taken
            // for the second half of a doubled one.
            justClosed = false;
        } else if (c == '#') {
            break;
        } else {
            field.appendChar(c);
            justClosed = false;
        }
    }
    // The last field has no separator after it, so a line always yields one field more than its
    // active separators: "a,b," gives a, b and an empty field. Trimming comes after the quotes are
    // resolved, so it also takes blanks from the ends of quoted text.
    fields.add(field.trim());
}

bool CCSVTable::loadFile(const CTextString& path)
{
    CTextReaderLine reader;
    reader.setEncoding(0);
    if (CError* error = reader.open(path)) {
        // An open failure is reported only through the result; a read failure is also logged by
        // readRows.
        delete error;
        return false;
    }
    return readRows(*this, reader);
}

bool CCSVTable::loadStream(CInputStream& stream)
{
    CTextReaderLine reader;
    reader.setEncoding(0);
    reader.attach(stream);
    return readRows(*this, reader);
}

void CCSVTable::toText(CTextString& out) const
{
    out.freeBuffer();
    for (std::uint32_t r = 0; r < mRows.size(); ++r) {
        const CTextStringArray& fields = *mRows[r];
        for (std::uint32_t f = 0; f < fields.count(); ++f) {
            if (f)
                out.appendChar(',');
            const CTextString& field = fields.get(f);
            if (needsQuotes(field)) {
                out.appendChar('"');
                for (std::uint32_t i = 0; i < field.length(); ++i) {
                    // Inner quotes are doubled, so the field 5" pipe is written as "5"" pipe" and
                    // splitLine restores it.
                    if (field.at(i) == '"')
                        out.appendChar('"');
                    out.appendChar(field.at(i));
                }
                out.appendChar('"');
            } else {
                out.append(field);
            }
        }
        out.appendNarrow("\r\n");
    }
}

void CCSVTable::addRow(const CTextStringArray& row)
{
    mRows.add(new CTextStringArray(row));
}

void CCSVTable::sortByColumn(std::uint32_t column, bool ascending)
{
    struct Key {
        std::uint32_t row;
        double value;
    };
    // The extra element keeps the request above zero bytes for an empty table.
    Key* keys = static_cast<Key*>(memAlloc(sizeof(Key) * (mRows.size() + 1)));
    for (std::uint32_t r = 0; r < mRows.size(); ++r) {
        double value = 0.0;
        if (column < mRows[r]->count()) {
            bool ok = false;
            value = parseReal(mRows[r]->get(column), &ok);
            if (!ok)
                value = 0.0;
        }
        keys[r] = Key{r, value};
    }
    // Only the small keys are sorted. With the column values 10, 9 and x, where x does not parse,
    // ascending order takes rows 2, 1, 0.
    if (ascending)
        std::sort(keys, keys + mRows.size(), [](const Key& a, const Key& b) { return a.value < b.value; });
    else
        std::sort(keys, keys + mRows.size(), [](const Key& a, const Key& b) { return b.value < a.value; });
    // The copy must be made before clear, which deletes the rows the keys refer to.
    CCSVTable old(*this);
    clear();
    for (std::uint32_t r = 0; r < old.rowCount(); ++r)
        addRow(old.row(keys[r].row));
    memFree(keys);
}

void CCSVTable::assign(const CCSVTable& other)
{
    // Clearing first would destroy the source if it were the same table.
    if (this == &other)
        return;
    clear();
    for (std::uint32_t r = 0; r < other.rowCount(); ++r)
        addRow(other.row(r));
}

void CCSVTable::clear()
{
    for (std::uint32_t r = mRows.size(); r-- > 0;)
        delete mRows[r];
    mRows.reset();
}

} // namespace nrv
