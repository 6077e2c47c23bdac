#pragma once
// The process-wide table of embedded resources: name → bytes that live as
// long as the program. Filled during start-up, read-only afterwards, so
// readers on any thread may look names up at once.
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CResourceTable : public CCheckedObject {
public:
    struct Resource {
        const std::uint8_t* data = nullptr;
        std::int32_t size = 0;
    };

    /// Registers an embedded block stored as a u32 byte count followed by the
    /// bytes; the entry points behind the count. Start-up only.
    void registerCountPrefixed(const CTextString& name, const std::uint8_t* block);
    /// Registers bytes and their count (replacing an entry of the same name).
    void registerBytes(const CTextString& name, const void* data, std::int32_t size);
    void unregister(const CTextString& name);
    /// Exact, case-sensitive lookup.
    bool find(const CTextString& name, Resource& resource) const;

    static CResourceTable& instance();

private:
    CSortedMap<CTextString, Resource> mMap;
};

} // namespace nrv
