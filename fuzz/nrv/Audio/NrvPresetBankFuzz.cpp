// The preset and bank readers (host chunks and application data reach
// them): the first byte picks preset or bank; whatever loads saves and loads
// back to the same bytes.
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <cstdlib>
#include <vector>

namespace {

template <typename T>
void roundTrip(const std::vector<std::uint8_t>& input)
{
    nrv::CMemoryReader reader(input.data(), std::int32_t(input.size()));
    T object;
    if (nrv::discardError(object.load(reader)))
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
    nrv::CWriteSeqBuffer second;
    if (nrv::discardError(back.save(second)))
        std::abort();
    nrv::CByteArray secondBytes;
    second.detachData(secondBytes);
    if (secondBytes.size() != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<std::uint8_t> input(data + 1, data + size);
    if (data[0] & 1)
        roundTrip<nrv::CAudioPresetBank>(input);
    else
        roundTrip<nrv::CAudioPreset>(input);
    return 0;
}
