/*
 * Chooses one of two inner streams in open, a memory reader over a registered resource or a file
 * reader, and hands the later stream calls to it. The resource table is asked first, so a
 * registered name hides a file of the same name. The inner stream is owned here and lives until
 * the next open or the destructor.
 */
#include "Core/CResourceReader.h"

#include "Core/CFileReader.h"
#include "Core/CMemoryReader.h"
#include "Core/CResourceTable.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CResourceReader";
}

CResourceReader::~CResourceReader()
{
    delete mInner;
}

// The caller passes its own __LINE__, so the error points at the operation that was tried and not
// at this helper.
CError* CResourceReader::notOpen(int line) const
{
    // Using a reader before open is a caller error; refuse it clearly
    // instead of following a null stream.
    return addError(nullptr, kSourcePath, line, sharedEmptyString(),
                    "@nrvstr_CResourceReader_NotOpen Resource reader used before open().");
}

CError* CResourceReader::open(const CTextString& name)
{
    // Reopening drops the previous stream first; the pointer is nulled so that no path from here
    // on can delete it twice.
    delete mInner;
    mInner = nullptr;
    mEmbedded = false;
    CResourceTable::Resource resource;
    if (CResourceTable::instance().find(name, resource)) {
        mInner = new CMemoryReaderStatic(resource.data, resource.size);
        mEmbedded = true;
        return nullptr;
    }
    // Stored in mInner before it is opened, so a failed open does not leak the reader: the next
    // open or the destructor deletes it.
    auto* file = new CFileReader();
    mInner = file;
    NRV_RETURN_IF_ERROR(file->open(name));
    return nullptr;
}

const std::uint8_t* CResourceReader::getDataPointer()
{
    // This signature cannot carry an error, so a reader without an inner stream answers null.
    return mInner ? mInner->getDataPointer() : nullptr;
}

CError* CResourceReader::skip(std::int32_t count)
{
    if (!mInner)
        return notOpen(__LINE__);
    NRV_RETURN_IF_ERROR(mInner->skip(count));
    return nullptr;
}

CError* CResourceReader::read(void* buffer, std::int32_t count)
{
    if (!mInner)
        return notOpen(__LINE__);
    NRV_RETURN_IF_ERROR(mInner->read(buffer, count));
    return nullptr;
}

CError* CResourceReader::readStreamed(void* buffer, std::int32_t& count)
{
    if (!mInner)
        return notOpen(__LINE__);
    NRV_RETURN_IF_ERROR(mInner->readStreamed(buffer, count));
    return nullptr;
}

CError* CResourceReader::getPosition(std::uint64_t& position)
{
    if (!mInner)
        return notOpen(__LINE__);
    NRV_RETURN_IF_ERROR(mInner->getPosition(position));
    return nullptr;
}

CError* CResourceReader::setPosition(std::uint64_t position)
{
    if (!mInner)
        return notOpen(__LINE__);
    NRV_RETURN_IF_ERROR(mInner->setPosition(position));
    return nullptr;
}

CError* CResourceReader::getSize(std::uint64_t& size)
{
    if (!mInner)
        return notOpen(__LINE__);
    NRV_RETURN_IF_ERROR(mInner->getSize(size));
    return nullptr;
}

} // namespace nrv
