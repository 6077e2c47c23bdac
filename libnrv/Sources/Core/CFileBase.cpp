#include "Core/CFileBase.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CFileBase";
}

CFileBase::~CFileBase()
{
    if (CError* error = close()) {
        logError(error);
        delete error;
    }
}

void CFileBase::storeName(const CTextString& name)
{
    mName = name;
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
    const off_t at = ::lseek(mFd, 0, SEEK_CUR);
    if (at < 0)
        return NRV_NEW_ERROR("@nrvstr_CFileBase_getPosition_PosError Unable to get file's '%1' position (error %2).",
                             mName, formatInt(errno));
    position = std::uint64_t(at);
    return nullptr;
}

CError* CFileBase::setPosition(std::uint64_t position)
{
    const off_t target = position > std::uint64_t(INT64_MAX) ? off_t(-1) : off_t(position);
    if (target < 0 || ::lseek(mFd, target, SEEK_SET) < 0) {
        const int code = target < 0 ? EINVAL : errno;
        return NRV_NEW_ERROR("@nrvstr_CFileBase_setPosition_PosError Unable to set file's '%1' position to %2 (error %3).",
                             mName, CTextString::fromInteger(std::int64_t(position), 0, 10), formatInt(code));
    }
    return nullptr;
}

CError* CFileBase::getSize(std::uint64_t& size)
{
    struct stat info;
    if (::fstat(mFd, &info) != 0)
        return NRV_NEW_ERROR("@nrvstr_CFileBase_getSize_FileSizeError Unable to get file's '%1' size (error %2).",
                             mName, formatInt(errno));
    size = std::uint64_t(info.st_size);
    return nullptr;
}

CError* CFileBase::close()
{
    if (mFd < 0) {
        mName.freeBuffer();
        return nullptr;
    }
    const int fd = mFd;
    mFd = -1;
    if (::close(fd) != 0)
        return NRV_NEW_ERROR("@nrvstr_CFileBase_close_CloseError Unable to close file '%1' (error %2).", mName,
                             formatInt(errno));
    mName.freeBuffer();
    return nullptr;
}

} // namespace nrv
