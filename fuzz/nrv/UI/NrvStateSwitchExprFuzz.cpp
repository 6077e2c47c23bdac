// The state switch's "if" expressions of the definitions, from arbitrary
// text: a parse either fails with an error or gives non-empty groups of
// conditions, each with a name and at least one value. ASan sees bad
// accesses, the timeout a parse that does not end.
#include "UI/Params/CStateSwitch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    // The first byte chooses whether a default bridge is set.
    const bool withDefault = size > 0 && (data[0] & 1);
    const nrv::CTextString text(reinterpret_cast<const char*>(data), std::uint32_t(size));
    nrv::CStateSwitch::State state;
    if (nrv::CError* error = nrv::CStateSwitch::buildExpression(
            text, withDefault ? nrv::CTextString("ui.bridge") : nrv::CTextString(), state)) {
        delete error;
        return 0;
    }
    if (state.groups.empty())
        std::abort();
    for (const auto& group : state.groups) {
        if (group.empty())
            std::abort();
        for (const auto& condition : group)
            if (condition.values.empty())
                std::abort();
    }
    return 0;
}
