#pragma once
// Holds zlib's stream record; zlib's allocations come from the framework
// allocator.
#include "Core/CCheckedObject.h"

#include <zlib.h>

namespace nrv {

class CZipStream : public CCheckedObject {
public:
    static constexpr int kBufferSize = 32768;

    CZipStream();
    virtual ~CZipStream() = default;
    CZipStream(const CZipStream&) = delete;
    CZipStream& operator=(const CZipStream&) = delete;

protected:
    /// Installs the allocation callbacks in the record.
    void installAllocator();
    /// zlib's message of the record, empty when there is none.
    const char* zlibMessage() const { return mZ.msg ? mZ.msg : ""; }

    z_stream mZ;
};

} // namespace nrv
