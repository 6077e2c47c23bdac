/*
 * Inflates a zlib stream pulled from another input stream, through one fixed buffer. open() fills
 * that buffer and sets up the zlib state; read() and finish() both advance by inflateStep(), which
 * refills the buffer once it runs dry. A non-null mSource marks live zlib state, and close() ends
 * it. The source is borrowed and must stay valid while reads can still pull from it.
 */
#include "Core/CInputZipStream.h"

#include "Core/CDebugLog.h"
#include "Core/CMemSizeClass.h"
#include "Core/NumberText.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CInputZipStream";
}

CInputZipStream::CInputZipStream() : mBuffer(static_cast<unsigned char*>(memAlloc(kBufferSize))) {}

CInputZipStream::~CInputZipStream()
{
    if (CError* error = close()) {
        logError(error);
        delete error;
    }
    memFree(mBuffer);
}

// Overwrites the buffer from its start, so earlier input must be used up first. A delivered count
// of 0 leaves avail_in at 0, which inflateStep() turns into the premature end error.
CError* CInputZipStream::fill()
{
    std::int32_t count = kBufferSize;
    NRV_RETURN_IF_ERROR(mSource->readStreamed(mBuffer, count));
    mZ.next_in = mBuffer;
    mZ.avail_in = uInt(count < 0 ? 0 : count);
    return nullptr;
}

CError* CInputZipStream::inflateStep()
{
    if (mZ.avail_in == 0) {
        NRV_RETURN_IF_ERROR(fill());
        if (mZ.avail_in == 0)
            return NRV_NEW_ERROR("@nrvstr_CInputZipStream_read_EOF Premature end of file.");
    }
    const int result = inflate(&mZ, Z_SYNC_FLUSH);
    if (result == Z_STREAM_END)
        mEnded = true;
    else if (result != Z_OK)
        return NRV_NEW_ERROR("@nrvstr_CInputZipStream_read_inflate zlib inflate error %1 (%2).", formatInt(result),
                             zlibMessage());
    return nullptr;
}

CError* CInputZipStream::open(CInputStream& source)
{
    NRV_RETURN_IF_ERROR(close());
    mSource = &source;
    mEnded = false;
    installAllocator();
    mZ.next_in = mBuffer;
    mZ.avail_in = 0;
    if (CError* error = fill()) {
        // inflateInit has not run yet; with mSource still set, close() would call inflateEnd on
        // that state.
        mSource = nullptr;
        return NRV_PASS_ERROR(error);
    }
    const int result = inflateInit(&mZ);
    if (result != Z_OK) {
        mSource = nullptr;
        return NRV_NEW_ERROR("@nrvstr_CInputZipStream_open_inflateInit zlib inflateInit error %1 (%2).",
                             formatInt(result), zlibMessage());
    }
    return nullptr;
}

CError* CInputZipStream::read(void* buffer, std::int32_t count)
{
    if (!mSource)
        return NRV_NEW_ERROR("@nrvstr_CInputZipStream_read_NoStream Input stream not specified.");
    mZ.next_out = static_cast<Bytef*>(buffer);
    mZ.avail_out = uInt(count < 0 ? 0 : count);
    for (;;) {
        // Tested before mEnded, so a read that takes exactly the last bytes succeeds.
        if (mZ.avail_out == 0)
            return nullptr;
        // The zlib stream ended before count bytes: calling inflate again
        // would make no progress, so this is the end of the data.
        if (mEnded)
            return NRV_NEW_ERROR("@nrvstr_CInputZipStream_read_EOF Premature end of file.");
        NRV_RETURN_IF_ERROR(inflateStep());
    }
}

CError* CInputZipStream::finish()
{
    if (!mSource)
        return NRV_NEW_ERROR("@nrvstr_CInputZipStream_read_NoStream Input stream not specified.");
    while (!mEnded) {
        // One spare output byte detects surplus: after 100 bytes were read, the trailer leaves it
        // free, while a 101st byte fills it and fails the call.
        unsigned char extra;
        mZ.next_out = &extra;
        mZ.avail_out = 1;
        NRV_RETURN_IF_ERROR(inflateStep());
        if (mZ.avail_out == 0)
            return NRV_NEW_ERROR("@nrvstr_CInputZipStream_finish_TooLong Compressed data holds more bytes than its size field.");
    }
    return nullptr;
}

CError* CInputZipStream::close()
{
    if (!mSource)
        return nullptr;
    // Cleared first, so a later close() does nothing even if inflateEnd fails here.
    mSource = nullptr;
    const int result = inflateEnd(&mZ);
    if (result != Z_OK)
        return NRV_NEW_ERROR("@nrvstr_CInputZipStream_close_inflateEnd zlib inflateEnd error %1 (%2).",
                             formatInt(result), zlibMessage());
    return nullptr;
}

} // namespace nrv
