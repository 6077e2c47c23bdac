// The storage data-set reader over the three formats (chosen by the first
// byte), and the change-record reader applying what it read.
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<std::uint8_t> copy(data + 1, data + size);
    nrv::CAudioParamFormat format;
    format.dataType = data[0] % 3;
    format.elementSize = format.dataType == 0 ? 1 + (data[0] >> 4) % 4 : 1;
    nrv::CAudioParamStorage storage;
    storage.setFormat(format);
    nrv::CMemoryReader reader(copy.data(), std::int32_t(copy.size()));
    if (nrv::CError* error = storage.load(reader)) {
        delete error;
    } else {
        nrv::CWriteSeqBuffer out;
        if (nrv::discardError(storage.save(out, -1)))
            std::abort();
        nrv::CByteArray bytes;
        out.detachData(bytes);
        nrv::CMemoryReader again(bytes);
        nrv::CAudioParamStorage back;
        back.setFormat(format);
        if (nrv::discardError(back.load(again)))
            std::abort();
        if (back.getGroupCount() != storage.getGroupCount())
            std::abort();
    }
    // The same bytes as a sequence of change records applied to the storage.
    nrv::CMemoryReader changes(copy.data(), std::int32_t(copy.size()));
    for (int i = 0; i < 16; ++i) {
        nrv::CAudioParamChangeHolder holder;
        nrv::CAudioParamChange change;
        if (nrv::CError* error = change.read(changes, holder, nullptr)) {
            delete error;
            break;
        }
        storage.apply(change);
        (void)storage.getValue(change.group, change.first, 0.0);
    }
    return 0;
}
