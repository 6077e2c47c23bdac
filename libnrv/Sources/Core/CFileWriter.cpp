#include "Core/CFileWriter.h"

#include "Core/NumberText.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CFileWriter";
}

CError* CFileWriter::open(const CTextString& name, bool append)
{
    NRV_RETURN_IF_ERROR(close());
    storeName(name);
    int standard = -1;
    if (mName == "-") {
        mName = "stdout";
        standard = STDOUT_FILENO;
    } else if (mName == "-e") {
        mName = "stderr";
        standard = STDERR_FILENO;
    }
    if (standard >= 0) {
        // A duplicate: closing the writer must not close the process's stream.
        mFd = ::fcntl(standard, F_DUPFD_CLOEXEC, 3);
        if (mFd >= 0)
            append = false;
    } else {
        mFd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC), 0644);
    }
    if (mFd < 0)
        return NRV_NEW_ERROR("@nrvstr_CFileWriter_open_OpenError Unable to open file '%1' for %2 (error %3).", mName,
                             append ? "appending" : "rewriting", formatInt(errno));
    if (append) {
        std::uint64_t size = 0;
        NRV_RETURN_IF_ERROR(getSize(size));
        NRV_RETURN_IF_ERROR(setPosition(size));
    }
    return nullptr;
}

CError* CFileWriter::write(const void* buffer, std::int32_t count)
{
    if (count < 0)
        count = 0;
    std::int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(mFd, static_cast<const char*>(buffer) + done, std::size_t(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return NRV_NEW_ERROR("@nrvstr_CFileWriter_write_WriteError Unable to write to file '%1' (error %2).", mName,
                                 formatInt(errno));
        }
        if (n == 0)
            break;
        done += std::int32_t(n);
    }
    if (done < count)
        return NRV_NEW_ERROR("@nrvstr_CFileWriter_write_WriteErrorCount Unable to write to file '%1' (required %2 bytes, written %3 bytes).",
                             mName, formatInt(count), formatInt(done));
    return nullptr;
}

} // namespace nrv
