#include "Core/CFileReader.h"

#include "Core/NumberText.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CFileReader";

// One read() call, repeated on EINTR. −1 with errno on failure.
long readOnce(int fd, void* buffer, std::size_t count)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, count);
        if (n >= 0 || errno != EINTR)
            return long(n);
    }
}
} // namespace

CError* CFileReader::open(const CTextString& name)
{
    NRV_RETURN_IF_ERROR(close());
    storeName(name);
    if (mName == "-") {
        mName = "stdin";
        // A duplicate, so that closing the reader never closes the process's
        // own standard input (a later open() could otherwise reuse fd 0).
        mFd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    } else {
        mFd = ::open(path().c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (mFd < 0)
        return NRV_NEW_ERROR("@nrvstr_CFileReader_open_OpenError Unable to open file '%1' for reading (error %2).",
                             mName, formatInt(errno));
    return nullptr;
}

CError* CFileReader::skip(std::int32_t count)
{
    if (::lseek(mFd, off_t(count), SEEK_CUR) < 0)
        return NRV_NEW_ERROR("@nrvstr_CFileReader_skip_PosError Unable to increment file's '%1' position by %2 (error %3).",
                             mName, formatInt(count), formatInt(errno));
    return nullptr;
}

CError* CFileReader::read(void* buffer, std::int32_t count)
{
    if (count < 0)
        count = 0;
    std::int32_t done = 0;
    while (done < count) {
        const long n = readOnce(mFd, static_cast<char*>(buffer) + done, std::size_t(count - done));
        if (n < 0)
            return NRV_NEW_ERROR("@nrvstr_CFileReader_read_ReadError Unable to read from file '%1' (error %2).", mName,
                                 formatInt(errno));
        if (n == 0)
            break;
        done += std::int32_t(n);
    }
    if (done < count)
        return NRV_NEW_ERROR("@nrvstr_CFileReader_read_ReadBeyondEnd Unable to read from file '%1' (required %2 bytes, read %3 bytes).",
                             mName, formatInt(count), formatInt(done));
    return nullptr;
}

CError* CFileReader::readStreamed(void* buffer, std::int32_t& count)
{
    const long n = readOnce(mFd, buffer, std::size_t(count < 0 ? 0 : count));
    if (n < 0)
        return NRV_NEW_ERROR("@nrvstr_CFileReader_readStreamed_ReadError Unable to read from file '%1' (error %2).",
                             mName, formatInt(errno));
    count = std::int32_t(n);
    return nullptr;
}

} // namespace nrv
