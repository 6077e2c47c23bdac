#pragma once
// The host's state chunk of a plug-in: the master registry's current program
// (compressed block "aprs") or its whole session bank ("abnk"), optionally
// after 16 zero bytes. The chunk comes from the host: restoring refuses a
// block with another ID or a bad block header, a body cut short and a
// foreign program or bank, and then changes nothing.
//
// Threads: the host's calling thread; the registry takes its own locks.
#include "Core/CError.h"
#include "Core/CSmallArray.h"

namespace nrv {

class CAudioParamRegistry;

class CAudioStateChunk : public CCheckedObject {
public:
    static constexpr std::int32_t kHeaderSize = 16;

    /// The current program (bank false) or the session bank, packed, after
    /// the zero header when asked. out is replaced.
    static CError* save(CAudioParamRegistry& master, bool bank, bool withHeader, CByteArray& out);
    /// Applies a chunk (persistent parameters included). With the header a
    /// chunk of 16 bytes or less is ignored without error.
    static CError* restore(CAudioParamRegistry& master, const std::uint8_t* data, std::int32_t size, bool bank,
                           bool withHeader);
};

} // namespace nrv
