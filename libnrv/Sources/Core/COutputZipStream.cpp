#include "Core/COutputZipStream.h"

#include "Core/CDebugLog.h"
#include "Core/CMemSizeClass.h"
#include "Core/NumberText.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/COutputZipStream";
}

COutputZipStream::COutputZipStream() : mBuffer(static_cast<unsigned char*>(memAlloc(kBufferSize))) {}

COutputZipStream::~COutputZipStream()
{
    if (CError* error = close()) {
        logError(error);
        delete error;
    }
    memFree(mBuffer);
}

CError* COutputZipStream::open(COutputStream& target, int level)
{
    NRV_RETURN_IF_ERROR(close());
    installAllocator();
    const int result = deflateInit(&mZ, level);
    if (result != Z_OK)
        return NRV_NEW_ERROR("@nrvstr_COutputZipStream_open_deflateInit zlib deflateInit error %1 (%2).",
                             formatInt(result), zlibMessage());
    mTarget = &target;
    mZ.next_in = Z_NULL;
    mZ.avail_in = 0;
    mZ.next_out = mBuffer;
    mZ.avail_out = kBufferSize;
    return nullptr;
}

CError* COutputZipStream::write(const void* buffer, std::int32_t count)
{
    if (!mTarget)
        return NRV_NEW_ERROR("@nrvstr_COutputZipStream_write_NoStream Output stream not specified.");
    mZ.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    mZ.avail_in = uInt(count < 0 ? 0 : count);
    for (;;) {
        if (mZ.avail_in == 0 && mZ.avail_out > 0)
            return nullptr;
        if (mZ.avail_out == 0) {
            mZ.next_out = mBuffer;
            mZ.avail_out = kBufferSize;
        }
        const int result = deflate(&mZ, Z_NO_FLUSH);
        // With all input taken, a call that only had room to offer reports
        // "no progress" (Z_BUF_ERROR); that is not a failure.
        if (result != Z_OK && !(result == Z_BUF_ERROR && mZ.avail_in == 0))
            return NRV_NEW_ERROR("@nrvstr_COutputZipStream_write_deflate zlib deflate error %1 (%2).", formatInt(result),
                                 zlibMessage());
        if (mZ.avail_out == 0)
            NRV_RETURN_IF_ERROR(mTarget->write(mBuffer, kBufferSize));
    }
}

CError* COutputZipStream::close()
{
    if (!mTarget)
        return nullptr;
    COutputStream* target = mTarget;
    mTarget = nullptr;
    for (;;) {
        if (mZ.avail_out == 0) {
            mZ.next_out = mBuffer;
            mZ.avail_out = kBufferSize;
        }
        const int result = deflate(&mZ, Z_FINISH);
        if (result == Z_STREAM_END) {
            CError* error = target->write(mBuffer, std::int32_t(kBufferSize - mZ.avail_out));
            const int end = deflateEnd(&mZ);
            if (error)
                return NRV_PASS_ERROR(error);
            if (end != Z_OK)
                return NRV_NEW_ERROR("@nrvstr_COutputZipStream_close_deflateEnd zlib deflateEnd error %1 (%2).",
                                     formatInt(end), zlibMessage());
            return nullptr;
        }
        if (result != Z_OK) {
            deflateEnd(&mZ);
            return NRV_NEW_ERROR("@nrvstr_COutputZipStream_close_deflate zlib deflate error %1 (%2).", formatInt(result),
                                 zlibMessage());
        }
        if (mZ.avail_out == 0) {
            if (CError* error = target->write(mBuffer, kBufferSize)) {
                deflateEnd(&mZ);
                return NRV_PASS_ERROR(error);
            }
        }
    }
}

} // namespace nrv
