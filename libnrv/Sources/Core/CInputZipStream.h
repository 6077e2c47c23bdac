#pragma once
// Reads the inflated form of a zlib stream (RFC 1950) pulled from a source
// stream in pieces of up to 32768 bytes. One thread at a time.
#include "Core/CInputStream.h"
#include "Core/CZipStream.h"

namespace nrv {

class CInputZipStream : public virtual CInputStream, public virtual CZipStream {
public:
    CInputZipStream();
    /// Closes (a failure is logged and dropped) and frees the buffer.
    ~CInputZipStream() override;

    /// Starts inflating from source (not owned; must outlive the stream).
    CError* open(CInputStream& source);
    /// Delivers exactly count inflated bytes. Fails with "Premature end of
    /// file." when the data (or the zlib stream) ends first.
    CError* read(void* buffer, std::int32_t count) override;
    /// Inflates on to the end of the zlib stream, checking its Adler-32
    /// trailer; fails when the stream holds more data than was read.
    CError* finish();
    /// Input bytes pulled from the source but not used by zlib.
    std::uint32_t unusedInput() const { return mZ.avail_in; }
    /// Ends the inflating; closing a closed stream succeeds.
    CError* close();

    bool isOpen() const { return mSource != nullptr; }
    bool reachedEnd() const { return mEnded; }

private:
    CError* fill();
    /// One inflate call over the output window set in mZ, refilling the input
    /// first when it is used up; sets mEnded at the end of the zlib stream.
    /// No input left is a premature end of file.
    CError* inflateStep();

    unsigned char* mBuffer;
    CInputStream* mSource = nullptr;
    bool mEnded = false;
};

} // namespace nrv
