/*
 * Wraps the platform file's calls so that a non-zero code becomes an error record with the stored
 * file name and the code. The name is kept for as long as the file is open, since the messages of
 * every operation need it, and close releases it.
 */
#include "Core/CFileBase.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"

#include <cerrno>
#include <cstdint>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CFileBase";
}

CFileBase::~CFileBase()
{
    // A destructor has no caller to hand the error to, so it is logged and deleted here.
    if (CError* error = close()) {
        logError(error);
        delete error;
    }
}

void CFileBase::storeName(const CTextString& name)
{
    mName = name;
    // The string holds either wide or narrow characters, so the replacement runs on whichever
    // buffer is in use, in place and without changing the length.
    if (mName.isWide()) {
        for (std::uint32_t i = 0; i < mName.length(); ++i)
            if (mName.wideChars()[i] == u'\\')
                mName.wideChars()[i] = u'/';
    } else {
        for (std::uint32_t i = 0; i < mName.length(); ++i)
            if (mName.narrowChars()[i] == '\\')
                mName.narrowChars()[i] = '/';
    }
}

CError* CFileBase::getPosition(std::uint64_t& position)
{
    if (const int code = mFile.getPosition(position))
        return NRV_NEW_ERROR("@nrvstr_CFileBase_getPosition_PosError Unable to get file's '%1' position (error %2).",
                             mName, formatInt(code));
    return nullptr;
}

CError* CFileBase::setPosition(std::uint64_t position)
{
    // The platform reports the resulting position here; it is not used. Positions above INT64_MAX
    // do not fit the signed offset and give EINVAL without a seek.
    std::uint64_t at = 0;
    const int code =
        position > std::uint64_t(INT64_MAX) ? EINVAL : mFile.seek(std::int64_t(position), platform::os::File::From::Start, at);
    if (code) {
        return NRV_NEW_ERROR("@nrvstr_CFileBase_setPosition_PosError Unable to set file's '%1' position to %2 (error %3).",
                             mName, CTextString::fromInteger(std::int64_t(position), 0, 10), formatInt(code));
    }
    return nullptr;
}

CError* CFileBase::getSize(std::uint64_t& size)
{
    if (const int code = mFile.getSize(size))
        return NRV_NEW_ERROR("@nrvstr_CFileBase_getSize_FileSizeError Unable to get file's '%1' size (error %2).",
                             mName, formatInt(code));
    return nullptr;
}

CError* CFileBase::close()
{
    // Nothing is open, but a name may remain from an open that failed, so it is dropped too.
    if (!mFile.isOpen()) {
        mName.freeBuffer();
        return nullptr;
    }
    // On failure the name is kept, because the message quotes it.
    if (const int code = mFile.close())
        return NRV_NEW_ERROR("@nrvstr_CFileBase_close_CloseError Unable to close file '%1' (error %2).", mName,
                             formatInt(code));
    mName.freeBuffer();
    return nullptr;
}

} // namespace nrv
