#include "Core/CFileWriter.h"

#include "Core/NumberText.h"

#include <utility>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CFileWriter";
}

CError* CFileWriter::open(const CTextString& name, bool append)
{
    NRV_RETURN_IF_ERROR(close());
    storeName(name);
    using platform::os::File;
    int code = 0;
    if (mName == "-" || mName == "-e") {
        // A duplicate: closing the writer must not close the process's stream.
        const bool error = mName == "-e";
        mName = error ? "stderr" : "stdout";
        code = mFile.openStandard(error ? File::Standard::Error : File::Standard::Output);
        // Only a stream that is there is written from wherever the system
        // has it; a missing one is reported in the mode that was asked for.
        if (!code)
            append = false;
    } else {
        code = mFile.open(path(), append ? File::Mode::Append : File::Mode::Rewrite);
    }
    if (code)
        return NRV_NEW_ERROR("@nrvstr_CFileWriter_open_OpenError Unable to open file '%1' for %2 (error %3).", mName,
                             append ? "appending" : "rewriting", formatInt(code));
    if (append) {
        std::uint64_t size = 0;
        NRV_RETURN_IF_ERROR(getSize(size));
        NRV_RETURN_IF_ERROR(setPosition(size));
    }
    return nullptr;
}

CError* CFileWriter::openReplacing(const CTextString& name)
{
    NRV_RETURN_IF_ERROR(close());
    storeName(name);
    if (const int code = mReplacing.begin(path()))
        return NRV_NEW_ERROR("@nrvstr_CFileWriter_open_OpenError Unable to open file '%1' for %2 (error %3).", mName,
                             "rewriting", formatInt(code));
    // The stream writes through the temporary; the replacing file keeps its name.
    mFile = std::move(mReplacing.file());
    return nullptr;
}

CError* CFileWriter::commit()
{
    if (!mReplacing.inProgress())
        return close();
    // The replacing file renames only a file it holds open itself.
    mReplacing.file() = std::move(mFile);
    const CTextString name(mName);
    mName.freeBuffer();
    if (const int code = mReplacing.commit())
        return NRV_NEW_ERROR("@nrvstr_CFileWriter_commit_ReplaceError Unable to replace file '%1' (error %2).", name,
                             formatInt(code));
    return nullptr;
}

void CFileWriter::abandon()
{
    if (mReplacing.inProgress()) {
        mReplacing.file() = std::move(mFile);
        mReplacing.abandon();
    }
    discardError(close());
}

const std::string& CFileWriter::temporaryPath() const { return mReplacing.temporaryPath(); }

CError* CFileWriter::write(const void* buffer, std::int32_t count)
{
    if (count < 0)
        count = 0;
    std::size_t done = 0;
    if (const int code = mFile.writeAll(buffer, std::size_t(count), done))
        return NRV_NEW_ERROR("@nrvstr_CFileWriter_write_WriteError Unable to write to file '%1' (error %2).", mName,
                             formatInt(code));
    if (done < std::size_t(count))
        return NRV_NEW_ERROR("@nrvstr_CFileWriter_write_WriteErrorCount Unable to write to file '%1' (required %2 bytes, written %3 bytes).",
                             mName, formatInt(count), formatInt(std::int32_t(done)));
    return nullptr;
}

} // namespace nrv
