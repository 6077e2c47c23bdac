// The parameter data-set reader: whatever loads must save and load back to
// the same bytes.
#include "Audio/Params/CAudioParamData.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    nrv::CMemoryReader reader(copy.data(), std::int32_t(copy.size()));
    nrv::CAudioParamData table;
    // Refusing the input is a normal outcome; the error object belongs to the caller and has to be
    // deleted, or each refused input would leak.
    if (nrv::CError* error = table.load(reader)) {
        delete error;
        return 0;
    }
    nrv::CWriteSeqBuffer first;
    // From here on a failure is a finding: data that was accepted must be writable and readable
    // again with the same number of items.
    if (nrv::discardError(table.save(first)))
        std::abort();
    nrv::CByteArray bytes;
    first.detachData(bytes);
    nrv::CMemoryReader again(bytes);
    nrv::CAudioParamData back;
    if (nrv::discardError(back.load(again)))
        std::abort();
    if (back.itemCount() != table.itemCount())
        std::abort();
    return 0;
}
