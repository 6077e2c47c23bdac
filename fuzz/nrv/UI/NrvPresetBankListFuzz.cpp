// The stored preset-bank lists ("alst" items of the app data) from
// arbitrary bytes: a list that reads must save to bytes that read again to
// as many banks. ASan sees bad accesses, the leak check banks not freed,
// the timeout or the memory limit a count that made the reader allocate
// without bytes behind it.
#include "Core/CWriteSeqBuffer.h"
#include "UI/Params/CDynListPresets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    nrv::CByteArray bytes;
    bytes.assign(data, std::uint32_t(size));
    nrv::CDynListPresets::Banks banks;
    if (nrv::CError* error = nrv::CDynListPresets::readBankList(bytes, banks)) {
        delete error;
        return 0;
    }
    nrv::CWriteSeqBuffer out;
    delete out.writeUInt32(std::uint32_t(banks.size()));
    for (const auto& bank : banks)
        if (nrv::CError* error = bank->save(out)) {
            delete error;
            std::abort();
        }
    nrv::CByteArray written;
    out.detachData(written);
    nrv::CDynListPresets::Banks back;
    if (nrv::CError* error = nrv::CDynListPresets::readBankList(written, back)) {
        delete error;
        std::abort();
    }
    if (back.size() != banks.size())
        std::abort();
    return 0;
}
