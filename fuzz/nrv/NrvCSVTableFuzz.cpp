// The CSV table reader (and its text line reader) over memory and a
// pipe-like stream; the table is then written, sorted and copied.
#include "Core/CCSVTable.h"
#include "Core/CMemoryReader.h"

#include "FuzzStreams.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    nrv::CMemoryReader memory(copy.data(), std::int32_t(copy.size()));
    nrvfuzz::PipeStream pipe(copy.data(), copy.size(), size ? data[0] % 13 + 1 : 1);
    nrv::CCSVTable a, b;
    nrvfuzz::require(a.loadStream(memory));
    nrvfuzz::require(b.loadStream(pipe));
    nrvfuzz::require(a.rowCount() == b.rowCount());
    nrv::CTextString text;
    a.toText(text);
    a.sortByColumn(size ? data[size - 1] % 4 : 0, size % 2 == 0);
    nrv::CCSVTable c(a);
    nrvfuzz::require(c.rowCount() == a.rowCount());
    return 0;
}
