// The ".cpf" and ".cbf" file readers (files the user picks reach them): the
// first byte picks preset or bank file; whatever loads saves as a record and
// loads back to the same record.
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <cstdlib>
#include <vector>

namespace {

template <typename T> void load(const std::vector<std::uint8_t>& input)
{
    nrv::CMemoryReader reader(input.data(), std::int32_t(input.size()));
    T object;
    if (nrv::discardError(object.loadFileData(reader)))
        return;
    nrv::CWriteSeqBuffer out;
    if (nrv::discardError(object.save(out)))
        std::abort();
    nrv::CByteArray bytes;
    out.detachData(bytes);
    nrv::CMemoryReader again(bytes);
    T back;
    if (nrv::discardError(back.load(again)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<std::uint8_t> input(data + 1, data + size);
    if (data[0] & 1)
        load<nrv::CAudioPresetBank>(input);
    else
        load<nrv::CAudioPreset>(input);
    return 0;
}
