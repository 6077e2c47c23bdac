// The control surface's "add-band-auto-types" text from arbitrary bytes:
// one entry per whole group of three non-empty comma-separated pieces,
// never more; and the same bytes split at line ends as the sweep's group
// list items: one group at most per item with a ";", each group once.
// ASan sees bad accesses.
#include "Core/CTextStringArray.h"
#include "UI/Surface/CControlSurfaceBase.h"
#include "UI/Surface/CControlSurfaceSweep.h"

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

    nrv::CTextStringArray items;
    nrv::CTextString(text.c_str()).split(items, '\n', false, true);
    std::size_t withSeparator = 0;
    for (std::uint32_t i = 0; i < items.count(); ++i)
        withSeparator += items[i].indexOf(';') >= 0 ? 1 : 0;
    std::vector<std::int32_t> groups = nrv::CControlSurfaceSweep::parseGroups(items);
    if (groups.size() > withSeparator)
        std::abort();
    std::sort(groups.begin(), groups.end());
    if (std::adjacent_find(groups.begin(), groups.end()) != groups.end())
        std::abort();
    return 0;
}
