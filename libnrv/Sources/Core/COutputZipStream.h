#pragma once
// Deflates what is written to it into a target stream as one zlib stream
// (RFC 1950, 32 KiB window, memory level 8). One thread at a time.
#include "Core/COutputStream.h"
#include "Core/CZipStream.h"

namespace nrv {

class COutputZipStream : public virtual COutputStream, public virtual CZipStream {
public:
    COutputZipStream();
    /// Closes (a failure is logged and dropped) and frees the buffer.
    ~COutputZipStream() override;

    /// Starts deflating into target (not owned) at a zlib level (−1: 6).
    CError* open(COutputStream& target, int level);
    /// Compresses count bytes.
    CError* write(const void* buffer, std::int32_t count) override;
    /// Finishes the zlib stream and writes what is left; closing a closed
    /// stream succeeds.
    CError* close();

    bool isOpen() const { return mTarget != nullptr; }

private:
    unsigned char* mBuffer;
    COutputStream* mTarget = nullptr;
};

} // namespace nrv
