/*
 * Reads a file or the standard input through the platform file held by the base class. Both ways
 * of opening close the current file first and then share openFile; one reports a failure as an
 * error record, the other only as false. Reading comes in two forms: read insists on the full
 * count, readStreamed takes what one call delivers.
 */
#include "Core/CFileReader.h"

#include "Core/NumberText.h"

#include <cstddef>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CFileReader";
} // namespace

int CFileReader::openFile(const CTextString& name)
{
    storeName(name);
    // Compared after storeName has replaced the old name; from here on messages show "stdin"
    // instead of "-".
    if (mName == "-") {
        mName = "stdin";
        // A duplicate, so that closing the reader never closes the process's
        // own standard input.
        return mFile.openStandard(platform::os::File::Standard::Input);
    }
    return mFile.open(path(), platform::os::File::Mode::Read);
}

CError* CFileReader::open(const CTextString& name)
{
    // Must come before openFile, which overwrites the name that a close error quotes. If the close
    // fails, the new file is not opened.
    NRV_RETURN_IF_ERROR(close());
    if (const int code = openFile(name))
        return NRV_NEW_ERROR("@nrvstr_CFileReader_open_OpenError Unable to open file '%1' for reading (error %2).",
                             mName, formatInt(code));
    return nullptr;
}

bool CFileReader::openIfPresent(const CTextString& name)
{
    // No error record: the settings a module looks for at start-up are
    // mostly absent, and the record's formatted text cost some ten times
    // the failed open itself.
    if (discardError(close()))
        return false;
    return openFile(name) == 0;
}

CError* CFileReader::skip(std::int32_t count)
{
    std::uint64_t at = 0;
    if (const int code = mFile.seek(count, platform::os::File::From::Current, at))
        return NRV_NEW_ERROR("@nrvstr_CFileReader_skip_PosError Unable to increment file's '%1' position by %2 (error %3).",
                             mName, formatInt(count), formatInt(code));
    return nullptr;
}

CError* CFileReader::read(void* buffer, std::int32_t count)
{
    // A negative count is treated as 0, which reads nothing and succeeds.
    if (count < 0)
        count = 0;
    std::int32_t done = 0;
    // One call may deliver fewer bytes than asked for, so the loop goes on until the count is met
    // or a call delivers none, which means the end of the file. With count 10 and pieces of 6 and
    // 0 bytes the result is an error naming 10 and 6, and the buffer already holds those 6 bytes.
    while (done < count) {
        std::size_t n = 0;
        if (const int code = mFile.readSome(static_cast<char*>(buffer) + done, std::size_t(count - done), n))
            return NRV_NEW_ERROR("@nrvstr_CFileReader_read_ReadError Unable to read from file '%1' (error %2).", mName,
                                 formatInt(code));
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
    std::size_t n = 0;
    if (const int code = mFile.readSome(buffer, std::size_t(count < 0 ? 0 : count), n))
        return NRV_NEW_ERROR("@nrvstr_CFileReader_readStreamed_ReadError Unable to read from file '%1' (error %2).",
                             mName, formatInt(code));
    // The count goes in as the buffer's capacity and comes out as the bytes delivered; after an
    // error it keeps the value passed in.
    count = std::int32_t(n);
    return nullptr;
}

} // namespace nrv
