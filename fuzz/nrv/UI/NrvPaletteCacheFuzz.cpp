// The dynamic palette's per-user colour cache read from arbitrary bytes:
// a cache that reads must write back to bytes that read again, with at
// most as many records (names need not survive the text coding: two that
// decode alike become one record); a refused one must leave the records
// as they were. ASan sees bad
// accesses, the leak check records not freed, the timeout a count that
// made the reader allocate or loop without bytes behind it.
#include "Core/CDebugLog.h"
#include "UI/Palette/CDynamicPalette.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class Silent : public nrv::CLogSink {
public:
    void receive(const char*) override {}
};

bool same(const nrv::CByteArray& a, const nrv::CByteArray& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Silent silent;
    static const bool quiet = (nrv::setLogSink(&silent), true);
    (void)quiet;
    if (size > (1u << 20))
        return 0;
    nrv::CByteArray bytes;
    bytes.assign(data, std::uint32_t(size));
    nrv::CDynamicPalette palette;
    nrv::CByteArray before;
    palette.writeCache(before);
    if (nrv::CError* error = palette.readCache(bytes)) {
        delete error;
        nrv::CByteArray after;
        palette.writeCache(after);
        if (!same(before, after))
            std::abort();
        return 0;
    }
    nrv::CByteArray written;
    palette.writeCache(written);
    nrv::CDynamicPalette again;
    if (nrv::CError* error = again.readCache(written)) {
        delete error;
        std::abort();
    }
    nrv::CByteArray rewritten;
    again.writeCache(rewritten);
    std::uint32_t count = 0, recount = 0;
    if (written.size() < 8 || rewritten.size() < 8)
        std::abort();
    std::memcpy(&count, written.data() + 4, 4);
    std::memcpy(&recount, rewritten.data() + 4, 4);
    if (recount > count)
        std::abort();
    return 0;
}
