// The control surface's "add-band-auto-types" text from arbitrary bytes:
// one entry per whole group of three non-empty comma-separated pieces,
// never more. ASan sees bad accesses.
#include "UI/Surface/CControlSurfaceBase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t pieces = 0;
    bool inPiece = false;
    for (char c : text) {
        if (c == ',')
            inPiece = false;
        else if (!inPiece)
            inPiece = true, ++pieces;
    }
    if (nrv::CControlSurfaceBase::parseAutoBandTypes(text).size() != pieces / 3)
        std::abort();
    return 0;
}
